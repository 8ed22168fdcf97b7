/*
 * Opens an X window with a double-buffered OpenGL context and makes that context current on the
 * calling thread. open() stores each handle in State as soon as it exists, and the destructor
 * releases those that are set, which lets open() return at a failed step without undoing the
 * earlier ones. swapBuffers() does not check the state, so it needs an open() that succeeded.
 */
#include "glxwindow.h"

#include <GL/glew.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace orvantbench {

struct GlxWindow::State {
    Display* display = nullptr;
    Window window = 0;
    GLXContext context = nullptr;
};

GlxWindow::~GlxWindow() {
    if (!state) return;
    if (state->context) {
        // A context that is still current would not be destroyed until it is released, so it is
        // released first. The display closes last because the calls before it need the connection.
        glXMakeCurrent(state->display, None, nullptr);
        glXDestroyContext(state->display, state->context);
    }
    if (state->window) XDestroyWindow(state->display, state->window);
    XCloseDisplay(state->display);
    delete state;
}

bool GlxWindow::open(int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "orvant-bench: no X display (run it under xvfb-run)\n");
        return false;
    }
    state = new State;
    state->display = display;
    // GLX_RGBA and GLX_DOUBLEBUFFER stand alone, while each size is followed by its minimum. None
    // ends the list.
    int attributes[] = {GLX_RGBA,
                        GLX_DOUBLEBUFFER,
                        GLX_DEPTH_SIZE,
                        24,
                        GLX_RED_SIZE,
                        8,
                        GLX_GREEN_SIZE,
                        8,
                        GLX_BLUE_SIZE,
                        8,
                        None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) {
        std::fprintf(stderr, "orvant-bench: no double-buffered RGBA visual with depth\n");
        return false;
    }
    Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes windowAttributes = {};
    // The chosen visual can differ from the root window's, and X refuses a window whose colormap
    // does not match its visual.
    windowAttributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    state->window = XCreateWindow(display, root, 0, 0, width, height, 0, visual->depth, InputOutput,
                                  visual->visual, CWColormap, &windowAttributes);
    XMapWindow(display, state->window);
    XSync(display, False);
    state->context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    if (!state->context || !glXMakeCurrent(display, state->window, state->context)) {
        std::fprintf(stderr, "orvant-bench: cannot make a GLX context current\n");
        return false;
    }
    windowWidth = width;
    windowHeight = height;
    return true;
}

void GlxWindow::swapBuffers() {
    glXSwapBuffers(state->display, state->window);
}

}  // namespace orvantbench
