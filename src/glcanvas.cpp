/*
 * Runs the OpenGL view: binds the window's events, draws a frame on each idle or paint event and
 * lays panels over it. makeCurrent has to succeed once before renderFrame does anything, since
 * that sets the OpenGL defaults and ready. Within a frame the engine steps, held keys are
 * followed, the scene is drawn and resolved, and the panels go on top. Statistics, pacing and the
 * script follow, and the buffer swap comes last, so that screenshots can still read the finished
 * frame from the back buffer.
 */
#include "glcanvas.h"

#include <GL/glew.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/logger.h"
#include "engine/project.h"
#include "filenametext.h"
#include "options.h"
#include "render/framestats.h"
#include "render/opengl/glmultisample.h"
#include "render/overlayimage.h"
#include "scene/camera.h"
#include "scene/iscene.h"

namespace {

// At least 15 ms from one frame's start to its swap, which caps the rate at about 66 frames a
// second.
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
    // A display that offers no 24-bit depth buffer is asked for 16 bits instead.
    return wxGLCanvas::IsDisplaySupported(deep) ? deep : withDepth(16);
}

}  // namespace

GlCanvas::GlCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                   long style, const wxString& name, int multisamples)
    : wxGLCanvas(parent, canvasAttributes(), id, position, size, style, name),
      context(std::make_unique<wxGLContext>(this)),
      pacer(kMinimumFrame),
      multisampleOption(multisamples) {
    Bind(wxEVT_SIZE, &GlCanvas::onSize, this);
    Bind(wxEVT_PAINT, &GlCanvas::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &GlCanvas::onEraseBackground, this);
    Bind(wxEVT_ENTER_WINDOW, &GlCanvas::onEnterWindow, this);
    Bind(wxEVT_KEY_DOWN, &GlCanvas::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &GlCanvas::onKeyUp, this);
    Bind(wxEVT_KILL_FOCUS, &GlCanvas::onKillFocus, this);
    Bind(wxEVT_MOTION, &GlCanvas::onMotion, this);
    Bind(wxEVT_LEFT_DOWN, &GlCanvas::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &GlCanvas::onLeftUp, this);
    Bind(wxEVT_IDLE, &GlCanvas::onIdle, this);
}

GlCanvas::~GlCanvas() {
    // The buffers belong to this canvas's context; without it they go with the process.
    if (multisample && makeCurrent()) multisample->release();
}

bool GlCanvas::makeCurrent() {
    if (!context || !context->IsOK() || !IsShownOnScreen()) return false;
    if (!SetCurrent(*context)) return false;
    // The defaults need a current context, so they are set on the first success and not again.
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

void GlCanvas::setEngine(zelvanor::Engine* value) {
    engine = value;
    if (!engine) return;
    mapProjection = orvant::MapProjection::fit(engine->getViewpoints());
    // The window may have taken its size before there was an engine to tell.
    const wxSize size = GetClientSize();
    engine->resize(static_cast<float>(size.GetWidth()), static_cast<float>(size.GetHeight()));
}

void GlCanvas::showProblems(const std::vector<std::string>& lines) {
    std::vector<std::string> shown = lines;
    // The hint is added only to a list that has lines, so it never stands alone.
    if (!shown.empty()) shown.push_back("(any key or click closes this list)");
    problemsPanel.setLines(shown);
}

void GlCanvas::runScript(std::unique_ptr<orvant::ViewerScript> value) {
    script = std::move(value);
    if (script) problemsPanel.hide();
}

void GlCanvas::takeScreenshotAfter(int frames, const std::string& fileName) {
    screenshotFrames = frames;
    screenshotFile = fileName;
}

void GlCanvas::renderFrame() {
    // Without a current context there is nothing to draw into.
    if (!ready) return;
    // The frame's time counts from here, both for the work time in countFrame and for the minimum
    // wait.
    pacer.startFrame();
    // The counters are shared by the whole renderer; resetting them here makes countFrame see this
    // frame's triangles and draw calls only.
    zelvanor::render::frameStats().reset();
    // Until the town is set up (the camera comes with it) the window shows only its clear
    // colour: no start-up frame of panels over a black view.
    if (!engine || !camera) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (engine && camera) {
        engine->step();
        followKeys();
        engine->setShadows(areShadowsShown());
        wxSize size = GetClientSize();
        // Made once: an option of 0 or more overrides the settings, and -1 takes
        // settings.multisamples. A later change of that setting does not reach a buffer that
        // already exists.
        if (!multisample) {
            multisample = std::make_unique<zelvanor::render::MultisampleFramebuffer>(
                multisampleOption >= 0 ? multisampleOption : settings.multisamples);
        }
        const bool smoothed = multisample->begin(size.GetWidth(), size.GetHeight());
        zelvanor::Project::instance().renderPasses();
        engine->render();
        if (smoothed) multisample->resolve();
        // Drawn after the resolve, so the panels are not part of the multisampled image.
        drawPanels(static_cast<int>(engine->getWidth()), static_cast<int>(engine->getHeight()));
        if (tracing) logCamera();
        followWalker();
    }
    // A software or deferred driver would otherwise draw the frame inside the swap, after the
    // wait, and every frame would be presented its drawing time later than the minimum.
    glFinish();
    // The panels are already drawn at this point, so the message that reports the saved file
    // appears from the next frame on and is not in the picture itself.
    if (screenshotRequested) saveRequestedScreenshot();
    // Counted before the wait, so that the statistics show the time spent working and not the
    // pause.
    countFrame();
    pacer.waitForMinimum();
    if (script && engine) script->afterFrame(this, engine, camera);
    // The countdown to the screenshot stands still while a script is running.
    if (!script || script->isDone()) checkScreenshot();
    if (context) SwapBuffers();
}

void GlCanvas::logCamera() {
    // The counter goes up on every call with a camera, but only frames 0, 100, 200 and so on get
    // past this line. It is 1 right after the first of them, which is when the bounds are logged.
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

zelvanor::render::OverlayPlacement GlCanvas::overlayPlacement() const {
    const wxSize size = GetClientSize();
    return zelvanor::render::overlayPlacement(size.GetWidth(), size.GetHeight());
}

void GlCanvas::drawWalkerOnMap(int width, int height) {
    if (!menuExpanded || !camera || !mapProjection.isValid()) return;
    const zelvanor::math::Vec3& at = camera->getPosition();
    const zelvanor::math::Vec3& facing = camera->getDirection();
    float x = 0.0f, y = 0.0f, dx = 0.0f, dy = 0.0f;
    mapProjection.toMap(at.x, at.z, x, y);
    mapProjection.directionToMap(facing.x, facing.z, dx, dy);
    // Looking straight up or down leaves no direction on the map; the arrow then points to the
    // map's top, as y grows downwards.
    if (dx == 0.0f && dy == 0.0f) dy = -1.0f;
    // A walker beyond the map's edge is shown at the edge, still pointing the way it faces.
    x = std::clamp(x, orvant::kMapLeft + 12.0f, orvant::kMapRight - 12.0f);
    y = std::clamp(y, 12.0f, orvant::kMapBottom - 12.0f);
    const zelvanor::render::OverlayPlacement placement = overlayPlacement();
    const float wx = placement.windowX(x), wy = placement.windowY(y);
    static const float kOutline[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    static const float kFill[4] = {1.0f, 0.85f, 0.0f, 1.0f};
    // The black arrow is drawn first and 6 pixels longer, so a dark rim remains around the yellow
    // one. Only the 22 is scaled: at scale 0.5 the lengths are 17 and 11.
    const float length = 22.0f * placement.scale;
    zelvanor::render::drawOverlayTriangles(orvant::markerArrow(wx, wy, dx, dy, length + 6.0f),
                                           kOutline, width, height);
    zelvanor::render::drawOverlayTriangles(orvant::markerArrow(wx, wy, dx, dy, length), kFill,
                                           width, height);
}

void GlCanvas::countFrame() {
    const double workMs = std::chrono::duration<double, std::milli>(pacer.elapsed()).count();
    const zelvanor::render::FrameStats& drawn = zelvanor::render::frameStats();
    statistics.frameDone(zelvanor::Engine::processClock(), workMs, drawn.triangles,
                         drawn.drawCalls);
    if (settings.statistics && !statistics.line().empty()) {
        statisticsPanel.setLines({statistics.line()});
    }
}

void GlCanvas::drawPanels(int width, int height) {
    drawWalkerOnMap(width, height);
    if (messagePanel.isShown() && zelvanor::Engine::processClock() > messageUntil) {
        messagePanel.hide();
    }
    // The panels stack upwards from 8 pixels above the lower edge. With a height of 600 and
    // statistics 20 high, the statistics start at 572 and the message panel ends at 568; without
    // statistics it ends at 592.
    int bottom = height - 8;
    if (settings.statistics && statisticsPanel.isShown()) {
        statisticsPanel.draw(8, bottom - statisticsPanel.height(), width, height);
        bottom -= statisticsPanel.height() + 4;
    }
    messagePanel.draw(8, bottom - messagePanel.height(), width, height);
    // Below the folded strips at the top, clear of the map's title.
    problemsPanel.draw(20, 60, width, height);
}

void GlCanvas::checkScreenshot() {
    // With screenshotFrames at 3 the third call saves; 0 or 1 saves on the first. Without a file
    // name the countdown is not touched.
    if (screenshotFile.empty() || --screenshotFrames > 0) return;
    // A failed save shows in the exit status of the program, which is closed either way.
    if (!saveScreenshot(screenshotFile)) orvant::exitStatus() = 1;
    // Clearing the name keeps any further frame drawn during closing from saving again.
    screenshotFile.clear();
    GetParent()->Close(true);
}

bool GlCanvas::saveScreenshot(const std::string& fileName) {
    wxSize size = GetClientSize();
    int width = size.GetWidth();
    int height = size.GetHeight();
    if (width <= 0 || height <= 0) return false;
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 3);
    // OpenGL pads rows to 4 bytes by default: a row 5 pixels wide would take 16 bytes instead of
    // 15 and the read would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // This frame has not been swapped yet, so it is still in the back buffer.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    wxImage image(width, height);
    unsigned char* target = image.GetData();
    std::size_t row = static_cast<std::size_t>(width) * 3;
    // OpenGL's rows run bottom-up, an image's top-down.
    for (int y = 0; y < height; ++y) {
        // With a height of 3, image row 0 is copied from OpenGL's row 2.
        std::copy_n(pixels.data() + (height - 1 - y) * row, row, target + y * row);
    }
    // The failure is told by the caller, not by a toolkit message box over the view.
    wxLogNull quiet;
    if (!image.SaveFile(orvant::fileNameText(fileName), wxBITMAP_TYPE_PNG)) {
        ZV_LOG(zelvanor::LOG_ERROR, "Cannot write screenshot: %s", fileName.c_str());
        return false;
    }
    return true;
}

void GlCanvas::onIdle(wxIdleEvent& event) {
    renderFrame();
    // Without this request idle events stop until other input arrives, and the animation would
    // stop with them.
    event.RequestMore();
}

void GlCanvas::onPaint(wxPaintEvent& event) {
    // wxWidgets wants a paint DC created in every paint handler, even an unused one; on some
    // platforms the area otherwise stays invalid and paint events keep coming.
    wxPaintDC dc(this);
    if (context && makeCurrent()) renderFrame();
    event.Skip();
}

void GlCanvas::onSize(wxSizeEvent& event) {
    event.Skip();
    wxSize size = GetClientSize();
    if (!context || !makeCurrent()) return;
    // A size that arrives before there is an engine needs no storing, because setEngine asks for
    // the current one.
    if (engine) {
        engine->resize(static_cast<float>(size.GetWidth()), static_cast<float>(size.GetHeight()));
    }
}

void GlCanvas::onEraseBackground(wxEraseEvent& event) {
    event.Skip();
}

void GlCanvas::onEnterWindow(wxMouseEvent& event) {
    // Key events go to the focused window, so the view takes the focus as soon as the pointer
    // enters it.
    SetFocus();
    event.Skip();
}
