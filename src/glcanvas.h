#pragma once

// GLEW must come before any other OpenGL header, the toolkit's included.
#include <GL/glew.h>
#include <wx/confbase.h>
#include <wx/glcanvas.h>

#include <memory>
#include <string>
#include <vector>

#include "controls.h"
#include "framepacer.h"
#include "framestatistics.h"
#include "mapmarker.h"
#include "overlaypanel.h"
#include "render/overlayplacement.h"
#include "viewerscript.h"
#include "viewersettings.h"
#include "walkkeys.h"

namespace zelvanor {
class Engine;
namespace render {
class MultisampleFramebuffer;
}
namespace scene {
class Camera;
class ISceneObject;
}  // namespace scene
}  // namespace zelvanor

// The OpenGL surface filling the main frame. Its idle handler draws frame after frame; its input
// handlers move the viewer.
class GlCanvas : public wxGLCanvas {
public:
    // multisamples: samples per pixel for smooth edges, where the driver offers them; 0 for none,
    // -1 for what the visitor's settings say.
    GlCanvas(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
             long style, const wxString& name, int multisamples = 0);
    ~GlCanvas() override;

    // The context can only be made current once the window is on screen; until then the
    // OpenGL defaults wait.
    bool makeCurrent();
    void setEngine(zelvanor::Engine* value);
    void setCamera(zelvanor::scene::Camera* value) { camera = value; }
    // After that many frames, save the view as a PNG file and close the frame.
    void takeScreenshotAfter(int frames, const std::string& fileName);
    // Logs the scene's bounds once and the camera's placement every 100 frames, for long runs.
    void traceCamera() { tracing = true; }
    // Steps taken on the viewer's own after each frame; a screenshot waits until they are done.
    // The problems panel is put away first: it would take the script's first key or click.
    void runScript(std::unique_ptr<orvant::ViewerScript> value);
    void renderFrame();
    // Reads the visitor's kept settings from the store, which takes them back whenever the
    // visitor changes one.
    void useSettings(std::unique_ptr<wxConfigBase> store);
    const orvant::ViewerSettings& getSettings() const { return settings; }
    // Shown over the view, one line each, until a key or a click dismisses them.
    void showProblems(const std::vector<std::string>& lines);

    bool isReady() const { return ready; }
    bool isStereo() const { return stereo; }
    bool isMenuExpanded() const { return menuExpanded; }
    bool isWaterFloorOn() const { return waterFloorOn; }
    void setSettings(const orvant::ViewerSettings& value) { settings = value; }
    // Shadows on or off for this run whatever the settings keep, until F4.
    void forceShadows(bool on) { shadowsOption = on ? 1 : 0; }
    bool areShadowsShown() const;
    // Where the overlay lies in the canvas as it is now sized.
    zelvanor::render::OverlayPlacement overlayPlacement() const;
    bool areProblemsShown() const { return problemsPanel.isShown(); }

private:
    void setDefaults();
    void onSize(wxSizeEvent& event);
    void onPaint(wxPaintEvent& event);
    void onEraseBackground(wxEraseEvent& event);
    void onEnterWindow(wxMouseEvent& event);
    void onIdle(wxIdleEvent& event);
    void checkScreenshot();
    bool saveScreenshot(const std::string& fileName);
    void logCamera();
    void drawPanels(int width, int height);
    void countFrame();
    void keepSettings();
    void toggleStatistics();
    void toggleShadows();
    void toggleFullScreen();
    // Writes the view to a time-stamped PNG file and says where, on screen and on stdout.
    void saveRequestedScreenshot();
    void tell(const std::string& message);
    void drawWalkerOnMap(int width, int height);

    // Input handling, in glcanvasinput.cpp.
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onKillFocus(wxFocusEvent& event);
    void driveWalker();
    void flyKey(const wxKeyEvent& event);
    // Every frame: the turn of held keys and the walker's drive after the view.
    void followKeys();
    void switchMode();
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
    orvant::WalkKeys keys;
    // Engine time the held keys were last followed at; negative before the first frame.
    double keysClock = -1.0;
    bool waterFloorOn = true;
    orvant::JumpState jumpState;
    orvant::FramePacer pacer;
    int multisampleOption;
    int shadowsOption = -1;
    // Made at the first frame, when the settings have been read.
    std::unique_ptr<zelvanor::render::MultisampleFramebuffer> multisample;
    bool stereo = false;
    bool menuExpanded = false;
    int screenshotFrames = 0;
    std::string screenshotFile;
    std::unique_ptr<orvant::ViewerScript> script;
    orvant::OverlayPanel problemsPanel{12};
    orvant::OverlayPanel statisticsPanel{10};
    orvant::OverlayPanel messagePanel{11};
    double messageUntil = 0.0;
    orvant::FrameStatistics statistics;
    orvant::ViewerSettings settings;
    std::unique_ptr<wxConfigBase> settingsStore;
    bool screenshotRequested = false;
    // Fitted to the engine's map spots when the engine is set.
    orvant::MapProjection mapProjection;
    bool tracing = false;
    long tracedFrames = 0;
};
