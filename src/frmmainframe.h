#pragma once

#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

#include "authoringdialogs.h"
#include "camera/ccamera.h"
#include "camera/cprojection.h"
#include "engine/loadresult.h"
#include "loadproblems.h"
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
    // The engine goes with the frame, while the canvas and its context are still there.
    ~FrmMainFrame() override;

    // The commands' only entry points: there is no menu, toolbar or accelerator for them.
    static const wxWindowID idLoadDirectory;
    static const wxWindowID idConvertDirectory;
    static const wxWindowID idBuildOctree;
    static const wxWindowID idCompileScene;
    static const wxWindowID idSaveOctree;
    static const wxWindowID idCreateWalker;
    static const wxWindowID idQuit;
    static const wxWindowID idAbout;
    static const wxWindowID idWalkMode;
    static const wxWindowID idFlyMode;
    static const wxWindowID idPrepareAlgorithms;

    // The toolkit's version, platform and character-set build this program runs with.
    static wxString buildInfo();

    void loadDataFolder();
    void setupScene();
    void createWalker();

    zelvanor::Engine* getEngine() const { return engine; }
    GlCanvas* getCanvas() const { return canvas; }
    bool isSceneReady() const { return sceneReady; }
    const orvant::LoadProblems& getProblems() const { return problems; }

    // The folder the town is loaded from: the option's folder, or the edition's folder beside the
    // working directory.
    std::string dataFolder() const;

    void setDialogs(std::unique_ptr<AuthoringDialogs> value) { dialogs = std::move(value); }

private:
    void showSplash();
    void showProgress(const std::string& file, std::size_t done, std::size_t total);
    void startEngine();
    void failStart();
    void prepareProject();
    // The town files of the folder, sorted; a missing or empty folder is noted as a problem.
    std::vector<std::string> townFiles(const std::string& folder);
    // shown: the file's name as the visitor is told it, relative to the data folder.
    zelvanor::LoadResult loadFile(const std::string& path, const std::string& shown);
    // On stderr, in the log and on the canvas.
    void reportProblems();

    // The authoring commands, in frmmainframecommands.cpp.
    void bindCommands();
    void onLoadDirectory(wxCommandEvent& event);
    void onConvertDirectory(wxCommandEvent& event);
    void onBuildOctree(wxCommandEvent& event);
    void onCompileScene(wxCommandEvent& event);
    void onSaveOctree(wxCommandEvent& event);
    void onCreateWalker(wxCommandEvent& event);
    void onQuit(wxCommandEvent& event);
    void onAbout(wxCommandEvent& event);
    void onSwitchMode(wxCommandEvent& event);
    void onPrepareAlgorithms(wxCommandEvent& event);
    zelvanor::LoadResult loadEntry(const wxString& folder, const wxString& entry);

    zelvanor::Engine* engine = nullptr;
    zelvanor::Project* project = nullptr;
    // The navigation camera the project's passes carry while the frame lives.
    zelvanor::CCamera navigationCamera;
    zelvanor::CProjection projection;
    zelvanor::CSize windowSize;
    GlCanvas* canvas = nullptr;
    bool sceneReady = false;
    orvant::Options options;
    orvant::LoadProblems problems;
    wxSplashScreen* splash = nullptr;
    wxBitmap splashImage;
    std::unique_ptr<AuthoringDialogs> dialogs = std::make_unique<WxAuthoringDialogs>();
};
