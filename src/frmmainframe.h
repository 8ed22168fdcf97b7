#pragma once

#include <wx/frame.h>

#include <string>

#include "options.h"

class GlCanvas;
class wxSplashScreen;

namespace zelvanor {
class Engine;
class Project;
}  // namespace zelvanor

// The one top-level window. Its constructor performs the whole start-up: splash, engine, canvas,
// project, and the town loaded from the data folder.
class FrmMainFrame : public wxFrame {
public:
    FrmMainFrame(wxWindow* parent, const wxString& title,
                 const orvant::Options& options = orvant::Options());

    void loadDataFolder();
    void setupScene();
    void createWalker();

    zelvanor::Engine* getEngine() const { return engine; }
    GlCanvas* getCanvas() const { return canvas; }
    bool isSceneReady() const { return sceneReady; }

    // The folder the town is loaded from: the option's folder, or the edition's folder beside the
    // working directory.
    std::string dataFolder() const;

private:
    void showSplash();
    void showProgress(const std::string& file, std::size_t done, std::size_t total);
    void startEngine();
    void failStart();
    void prepareProject();
    void loadFile(const std::string& path);

    zelvanor::Engine* engine = nullptr;
    zelvanor::Project* project = nullptr;
    GlCanvas* canvas = nullptr;
    bool sceneReady = false;
    orvant::Options options;
    wxSplashScreen* splash = nullptr;
    wxBitmap splashImage;
};
