/*
 * Runs a viewer as a child process and watches it from outside. The constructor forks and sends
 * the child's output to a log file; later calls poll until something holds or the time runs out.
 * Keys, pointer and window search go through xdotool commands, while pixels are read over the
 * session's own X connection. isRunning is where the ended child is collected, and the waits and
 * the destructor go through it, so the exit status means something only after one of them has seen
 * the end.
 */
#include "viewersession.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

// After the test framework: the X headers define macros that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace orvanttest {

// The check runs at least once, even with no time given, and once more after the last sleep. The
// deadline is looked at between checks, so a slow check can overrun it.
bool waitUntil(const std::function<bool()>& check, double seconds, double interval) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        if (check()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::duration<double>(interval));
    }
}

// The far edges are exclusive and cut to the capture; x0 and y0 must not be negative. Captures of
// different size count as wholly different, but that gives 0 when this one is empty, so callers
// compare sizes first.
int Capture::differences(const Capture& other, int x0, int y0, int x1, int y1) const {
    if (other.width != width || other.height != height) return width * height;
    int count = 0;
    for (int y = y0; y < y1 && y < height; ++y) {
        for (int x = x0; x < x1 && x < width; ++x) count += at(x, y) != other.at(x, y);
    }
    return count;
}

int Capture::distinctColours() const {
    return static_cast<int>(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size());
}

// Returns right after the fork without waiting for the viewer. A child that cannot enter its
// folder or start the program shows up later as exit status 127.
ViewerSession::ViewerSession(const std::string& executable, const std::string& workdir,
                             const std::vector<std::string>& arguments,
                             const std::map<std::string, std::string>& environment) {
    display = XOpenDisplay(nullptr);
    EXPECT_NE(display, nullptr) << "no X display";
    logFile = workdir + "/../viewer-output.txt";
    pid = fork();
    if (pid == 0) {
        // _exit rather than exit, so that the child does not run the test process's exit handlers
        // or write out its copied stream buffers a second time.
        if (chdir(workdir.c_str()) != 0) _exit(127);
        int out = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("ORVANT_ABORT_ON_ASSERT", "1", 1);
        // The viewer keeps its settings under the layout, never in the user's own folder.
        const std::string root = std::filesystem::path(workdir).parent_path().string();
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        // Applied after the fixed variables, so an entry from the caller wins over them. This is
        // the child's own environment; the test process keeps its own.
        for (const auto& [name, value] : environment) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        std::vector<char*> argv{const_cast<char*>(executable.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
}

// Asks politely first and kills after ten seconds. The pid check matters when fork failed: kill
// with -1 would signal all processes the user may reach.
ViewerSession::~ViewerSession() {
    if (pid > 0 && isRunning()) {
        kill(pid, SIGTERM);
        if (!waitForExit(10)) {
            kill(pid, SIGKILL);
            waitForExit(10);
        }
    }
    if (display) XCloseDisplay(display);
}

// The end is remembered in exited, because a child can be collected just once and a second waitpid
// would fail.
bool ViewerSession::isRunning() {
    if (exited) return false;
    int result = 0;
    if (waitpid(pid, &result, WNOHANG) == pid) {
        exited = true;
        // A death by signal is told as 128 plus its number, as shells do: SIGKILL, 9, gives 137.
        status = WIFEXITED(result) ? WEXITSTATUS(result) : 128 + WTERMSIG(result);
    }
    return !exited;
}

bool ViewerSession::waitForExit(double seconds) {
    return waitUntil([this] { return !isRunning(); }, seconds, 0.05);
}

std::string ViewerSession::output() const {
    std::ifstream in(logFile);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pattern goes into single quotes on a shell command, so it must not contain one. With several
// matches the first id printed is taken.
Window ViewerSession::findWindow(const std::string& titlePattern) {
    std::string command = "xdotool search --onlyvisible --name '" + titlePattern + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return 0;
    unsigned long id = 0;
    if (std::fscanf(pipe, "%lu", &id) != 1) id = 0;
    pclose(pipe);
    return static_cast<Window>(id);
}

// Gives up as soon as the viewer has ended, so a crash at the start does not cost the whole wait;
// the result is then 0, as on timeout.
Window ViewerSession::waitForWindow(const std::string& titlePattern, double seconds) {
    Window found = 0;
    waitUntil([&] { return !isRunning() || (found = findWindow(titlePattern)) != 0; }, seconds);
    return found;
}

Capture ViewerSession::capture(Window window) {
    Capture result;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return result;
    // A window caught half off the screen (while it grows to full screen) cannot be read: that
    // look is empty, the next one will do, instead of Xlib ending the test.
    XSync(display, False);
    // The handler holds for the whole process. The sync before it hands older errors to the
    // previous handler; the one after the read brings in this read's errors before that handler
    // returns.
    XErrorHandler previous = XSetErrorHandler([](_XDisplay*, XErrorEvent*) { return 0; });
    // Only the part on the screen can be read: a full-screen window may reach a pixel past it.
    int left = 0, top = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child);
    const int screenWidth = WidthOfScreen(attributes.screen);
    const int screenHeight = HeightOfScreen(attributes.screen);
    // A window 1024 wide whose left edge is at 300 on a 1280 wide screen is cut to 980.
    attributes.width = std::min(attributes.width, screenWidth - std::max(left, 0));
    attributes.height = std::min(attributes.height, screenHeight - std::max(top, 0));
    XImage* image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!image) return result;
    result.width = attributes.width;
    result.height = attributes.height;
    result.pixels.reserve(static_cast<std::size_t>(result.width) * result.height);
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) {
            // Drops what lies above the 24 colour bits, so that unused bits cannot make equal
            // colours differ.
            result.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
        }
    }
    XDestroyImage(image);
    return result;
}

bool ViewerSession::waitForStill(Window window, Capture& still, double seconds) {
    // Three equal looks over a second, so that a walker only slowing down is not taken as still.
    Capture previous = capture(window);
    int equalLooks = 0;
    return waitUntil(
        [&] {
            Capture next = capture(window);
            // An empty capture sets the count back, so failed reads are not taken for a still
            // picture.
            equalLooks = next.width > 0 && next.pixels == previous.pixels ? equalLooks + 1 : 0;
            previous = next;
            if (equalLooks >= 2) still = next;
            return equalLooks >= 2;
        },
        seconds, 0.5);
}

void ViewerSession::focus(Window window) {
    xdotool("windowfocus --sync " + std::to_string(window));
    xdotool("mousemove --window " + std::to_string(window) + " 700 700");
}

// A failing command is recorded as a test failure, but the test goes on.
void ViewerSession::xdotool(const std::string& arguments) {
    std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace orvanttest
