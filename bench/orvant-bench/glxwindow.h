#pragma once

namespace orvantbench {

// A plain X window with a current double-buffered GLX context, as the viewer's canvas has.
class GlxWindow {
public:
    GlxWindow() = default;
    ~GlxWindow();
    GlxWindow(const GlxWindow&) = delete;
    GlxWindow& operator=(const GlxWindow&) = delete;

    // False, with the reason on standard error, when no display or no suitable visual exists.
    bool open(int width, int height);
    void swapBuffers();
    int width() const { return windowWidth; }
    int height() const { return windowHeight; }

private:
    struct State;
    State* state = nullptr;
    int windowWidth = 0;
    int windowHeight = 0;
};

}  // namespace orvantbench
