#pragma once

// GLEW must come before any other OpenGL header, the toolkit's included.
#include <GL/glew.h>
#include <wx/glcanvas.h>

#include <memory>
#include <string>

#include "controls.h"
#include "framepacer.h"
#include "viewerscript.h"

namespace zelvanor {
class Engine;
namespace scene {
class Camera;
class ISceneObject;
}  // namespace scene
}  // namespace zelvanor

// The OpenGL surface filling the main frame. Its idle handler draws frame after frame; its input
// handlers move the viewer.
class GlCanvas : public wxGLCanvas {
public:
    GlCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
             long style, const wxString& name);

    // The context can only be made current once the window is on screen; until then the
    // OpenGL defaults wait.
    bool makeCurrent();
    void setEngine(zelvanor::Engine* value) { engine = value; }
    void setCamera(zelvanor::scene::Camera* value) { camera = value; }
    // After that many frames, save the view as a PNG file and close the frame.
    void takeScreenshotAfter(int frames, const std::string& fileName);
    // Logs the scene's bounds once and the camera's placement every 100 frames, for long runs.
    void traceCamera() { tracing = true; }
    // Steps taken on the viewer's own after each frame; a screenshot waits until they are done.
    void runScript(std::unique_ptr<orvant::ViewerScript> value) { script = std::move(value); }
    void renderFrame();

    bool isReady() const { return ready; }
    bool isStereo() const { return stereo; }
    bool isMenuExpanded() const { return menuExpanded; }
    bool isWaterFloorOn() const { return waterFloorOn; }
    const orvant::ViewerSettings& getSettings() const { return settings; }
    void setSettings(const orvant::ViewerSettings& value) { settings = value; }

private:
    void setDefaults();
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    void onEraseBackground(wxEraseEvent& event);
    void onEnterWindow(wxMouseEvent& event);
    void onIdle(wxIdleEvent& event);
    void checkScreenshot();
    bool saveScreenshot();
    void logCamera();

    // Input handling, in glcanvasinput.cpp.
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void walkKey(int keyCode);
    void flyKey(int keyCode, const wxKeyEvent& event);
    void jump();
    void toggleStereo();
    void confirmQuit();
    void clickMarker(int x, int y);
    zelvanor::scene::ISceneObject* waterPlane();
    // After each step: the jump's progress and the water floor's return.
    void followWalker();
    void restoreWaterFloor();

    std::unique_ptr<wxGLContext> context;
    bool ready = false;
    zelvanor::Engine* engine = nullptr;
    zelvanor::scene::Camera* camera = nullptr;
    int anchorX = 0;
    int anchorY = 0;
    orvant::MouseLook look;
    bool waterFloorOn = true;
    orvant::JumpState jumpState;
    orvant::ViewerSettings settings;
    orvant::FramePacer pacer;
    bool stereo = false;
    bool menuExpanded = false;
    int screenshotFrames = 0;
    std::string screenshotFile;
    std::unique_ptr<orvant::ViewerScript> script;
    bool tracing = false;
    long tracedFrames = 0;
};
