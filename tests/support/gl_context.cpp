#include "support/gl_context.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "render/graphicsdriver.h"
#include "render/opengl/glerrors.h"

namespace orvant::test {
namespace {

// glGetError can keep returning an error (a lost context), so the drain stops after a few.
constexpr int kMaxErrorsReported = 8;

struct SharedContext {
    Display* display = nullptr;
    Window window = 0;
    GLXContext context = nullptr;
    std::string error;
};

SharedContext openContext() {
    SharedContext shared;
    // Under a loaded Xvfb a connection is now and then refused; a few retries tell that apart
    // from having no display at all.
    for (int attempt = 0; attempt < 10 && !shared.display; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        shared.display = XOpenDisplay(nullptr);
    }
    if (!shared.display) {
        shared.error = "no X display (run the tests under xvfb-run -a)";
        return shared;
    }
    // clang-format off
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER,
                        GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_ALPHA_SIZE, 8,
                        GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 8, None};
    // clang-format on
    int screen = DefaultScreen(shared.display);
    XVisualInfo* visual = glXChooseVisual(shared.display, screen, attributes);
    if (!visual) {
        shared.error = "no RGBA double-buffered GLX visual";
        return shared;
    }
    Window root = RootWindow(shared.display, screen);
    XSetWindowAttributes windowAttributes{};
    windowAttributes.colormap = XCreateColormap(shared.display, root, visual->visual, AllocNone);
    shared.window =
        XCreateWindow(shared.display, root, 0, 0, GLTest::kWidth, GLTest::kHeight, 0, visual->depth,
                      InputOutput, visual->visual, CWColormap, &windowAttributes);
    XMapWindow(shared.display, shared.window);
    XSync(shared.display, False);
    shared.context = glXCreateContext(shared.display, visual, nullptr, True);
    XFree(visual);
    if (!shared.context || !glXMakeCurrent(shared.display, shared.window, shared.context)) {
        shared.error = "cannot create or bind a GLX context";
        return shared;
    }
    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    if (status != GLEW_OK) {
        shared.error = std::string("glewInit failed: ") +
                       reinterpret_cast<const char*>(glewGetErrorString(status));
    }
    // GL tests draw materials and meshes without an engine to install the devices.
    zelvanor::render::installGraphicsDevices();
    return shared;
}

SharedContext& sharedContext() {
    static SharedContext shared = openContext();
    return shared;
}

}  // namespace

const char* ensureGLContext() {
    SharedContext& shared = sharedContext();
    if (shared.context && shared.error.empty()) {
        glXMakeCurrent(shared.display, shared.window, shared.context);
    }
    return shared.error.c_str();
}

void releaseGLContext() {
    Display* display = glXGetCurrentDisplay();
    if (display) glXMakeCurrent(display, None, nullptr);
}

void GLTest::SetUp() {
    const char* error = ensureGLContext();
    ASSERT_STREQ("", error) << "an OpenGL context is required";
    glViewport(0, 0, kWidth, kHeight);
    while (glGetError() != GL_NO_ERROR) {
    }
}

// A test must leave no OpenGL error behind: each one is a call the driver refused. A test that
// released the context has nothing to ask.
void GLTest::TearDown() {
    if (!glXGetCurrentContext()) return;
    glFinish();
    std::string pending;
    for (int i = 0; i < kMaxErrorsReported; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        pending += " " + zelvanor::render::glErrorName(error);
    }
    EXPECT_EQ("", pending) << "OpenGL errors left pending by the test";
}

std::array<std::uint8_t, 4> GLTest::readPixel(int x, int y) const {
    std::array<std::uint8_t, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace orvant::test
