#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct _XDisplay;

namespace orvanttest {

// An X window id, kept apart from the X headers, whose macros clash with the test framework's.
using Window = unsigned long;

// Repeats check every interval until it holds or the time runs out; the waits are generous so
// that a loaded machine only makes the tests slower, not wrong.
bool waitUntil(const std::function<bool()>& check, double seconds, double interval = 0.2);

// The pixels of a window's client area, 0xRRGGBB, row by row from the top.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    // How many pixels of the rectangle differ from the other capture's.
    int differences(const Capture& other, int x0, int y0, int x1, int y1) const;
    int distinctColours() const;
};

// One run of a viewer executable in its own process, with its output kept in a log file.
class ViewerSession {
public:
    // environment: variables set for the viewer; an empty value removes the variable.
    ViewerSession(const std::string& executable, const std::string& workdir,
                  const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment = {});
    ~ViewerSession();
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    bool isRunning();
    // False when the process was still running after the given time.
    bool waitForExit(double seconds);
    int exitStatus() const { return status; }
    std::string output() const;

    // The id of the visible window whose title matches the regular expression, or 0.
    Window findWindow(const std::string& titlePattern);
    Window waitForWindow(const std::string& titlePattern, double seconds);
    Capture capture(Window window);
    // A capture that no longer changes over a second of looks half a second apart.
    bool waitForStill(Window window, Capture& still, double seconds);
    // Pointer into the window (the canvas takes the keyboard focus), then the key.
    void focus(Window window);
    void xdotool(const std::string& arguments);

private:
    _XDisplay* display = nullptr;
    int pid = -1;
    int status = -1;
    bool exited = false;
    std::string logFile;
};

}  // namespace orvanttest
