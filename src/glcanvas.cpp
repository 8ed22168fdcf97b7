#include "glcanvas.h"

#include <GL/glew.h>
#include <wx/dcclient.h>
#include <wx/image.h>

#include <vector>

#include "engine/engine.h"
#include "engine/logger.h"
#include "engine/project.h"
#include "filenametext.h"
#include "options.h"
#include "scene/camera.h"
#include "scene/iscene.h"

namespace {

constexpr std::chrono::milliseconds kMinimumFrame(15);

wxGLAttributes withDepth(int bits) {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(bits).EndList();
    return attributes;
}

// The depth buffer must be asked for: without it Mesa's GLX picks a visual that has none, and each
// material then paints over whatever was drawn before it, however far away it is.
wxGLAttributes canvasAttributes() {
    wxGLAttributes deep = withDepth(24);
    return wxGLCanvas::IsDisplaySupported(deep) ? deep : withDepth(16);
}

}  // namespace

GlCanvas::GlCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                   long style, const wxString& name)
    : wxGLCanvas(parent, canvasAttributes(), id, position, size, style, name),
      context(std::make_unique<wxGLContext>(this)),
      pacer(kMinimumFrame) {
    Bind(wxEVT_SIZE, &GlCanvas::onSize, this);
    Bind(wxEVT_PAINT, &GlCanvas::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &GlCanvas::onEraseBackground, this);
    Bind(wxEVT_ENTER_WINDOW, &GlCanvas::onEnterWindow, this);
    Bind(wxEVT_KEY_DOWN, &GlCanvas::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &GlCanvas::onKeyUp, this);
    Bind(wxEVT_MOTION, &GlCanvas::onMotion, this);
    Bind(wxEVT_LEFT_DOWN, &GlCanvas::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &GlCanvas::onLeftUp, this);
    Bind(wxEVT_IDLE, &GlCanvas::onIdle, this);
}

bool GlCanvas::makeCurrent() {
    if (!context || !context->IsOK() || !IsShownOnScreen()) return false;
    if (!SetCurrent(*context)) return false;
    if (!ready) setDefaults();
    return true;
}

void GlCanvas::setDefaults() {
    glClearColor(0.8f, 0.8f, 0.8f, 0.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits == 0) ZV_LOG(zelvanor::LOG_ERROR, "No depth buffer: surfaces show in draw order");
    ready = true;
    pacer.startFrame();
}

void GlCanvas::takeScreenshotAfter(int frames, const std::string& fileName) {
    screenshotFrames = frames;
    screenshotFile = fileName;
}

void GlCanvas::renderFrame() {
    // Without a current context there is nothing to draw into.
    if (!ready) return;
    pacer.startFrame();
    if (engine) {
        engine->step();
        zelvanor::Project::instance().renderPasses();
        engine->render();
        if (tracing) logCamera();
        followWalker();
    }
    // A software or deferred driver would otherwise draw the frame inside the swap, after the
    // wait, and every frame would be presented its drawing time later than the minimum.
    glFinish();
    pacer.waitForMinimum();
    if (script && engine) script->afterFrame(this, engine, camera);
    if (!script || script->isDone()) checkScreenshot();
    if (context) SwapBuffers();
}

void GlCanvas::logCamera() {
    if (!camera || tracedFrames++ % 100 != 0) return;
    if (tracedFrames == 1) {
        zelvanor::geometry::BoundingBox* box = engine->getScene()->getBoundingBox();
        const zelvanor::math::Vec3& low = *box->getMin();
        const zelvanor::math::Vec3& high = *box->getMax();
        ZV_LOG(zelvanor::LOG_INFO, "Scene bounds: %g %g %g to %g %g %g", low.x, low.y, low.z,
               high.x, high.y, high.z);
    }
    const zelvanor::math::Vec3& at = camera->getPosition();
    const zelvanor::math::Vec3& to = camera->getDirection();
    ZV_LOG(zelvanor::LOG_INFO, "Camera at frame %ld: %g %g %g looking %g %g %g", tracedFrames - 1,
           at.x, at.y, at.z, to.x, to.y, to.z);
}

void GlCanvas::checkScreenshot() {
    if (screenshotFile.empty() || --screenshotFrames > 0) return;
    if (!saveScreenshot()) orvant::exitStatus() = 1;
    screenshotFile.clear();
    GetParent()->Close(true);
}

bool GlCanvas::saveScreenshot() {
    wxSize size = GetClientSize();
    int width = size.GetWidth();
    int height = size.GetHeight();
    if (width <= 0 || height <= 0) return false;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    wxImage image(width, height);
    unsigned char* target = image.GetData();
    std::size_t row = static_cast<std::size_t>(width) * 3;
    // OpenGL's rows run bottom-up, an image's top-down.
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.data() + (height - 1 - y) * row, row, target + y * row);
    }
    if (!image.SaveFile(orvant::fileNameText(screenshotFile), wxBITMAP_TYPE_PNG)) {
        ZV_LOG(zelvanor::LOG_ERROR, "Cannot write screenshot: %s", screenshotFile.c_str());
        return false;
    }
    return true;
}

void GlCanvas::onIdle(wxIdleEvent& event) {
    renderFrame();
    event.RequestMore();
}

void GlCanvas::onPaint(wxPaintEvent& event) {
    wxPaintDC dc(this);
    if (context && makeCurrent()) renderFrame();
    event.Skip();
}

void GlCanvas::onSize(wxSizeEvent& event) {
    event.Skip();
    wxSize size = GetClientSize();
    if (!context || !makeCurrent()) return;
    if (engine) {
        engine->resize(static_cast<float>(size.GetWidth()), static_cast<float>(size.GetHeight()));
    }
}

void GlCanvas::onEraseBackground(wxEraseEvent& event) {
    event.Skip();
}

void GlCanvas::onEnterWindow(wxMouseEvent& event) {
    SetFocus();
    event.Skip();
}
