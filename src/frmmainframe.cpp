#include "frmmainframe.h"

#include <GL/glew.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/splash.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "camera/ccamera.h"
#include "camera/cprojection.h"
#include "edition.h"
#include "engine/engine.h"
#include "engine/logger.h"
#include "engine/project.h"
#include "filenametext.h"
#include "glcanvas.h"
#include "loadreasons.h"
#include "mendral/ctexturemanager.h"
#include "orvant_icon.xpm"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "scene/light.h"
#include "viewer/viewerscene.h"

namespace {

// Lets windows appear and repaint during start-up without handling input or idle time, which
// would run the frame loop before the scene exists.
void showPendingDrawing() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoopBase> temporary;
    if (!loop) {
        temporary.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = temporary.get();
    }
    loop->YieldFor(wxEVT_CATEGORY_UI);
}

}  // namespace

FrmMainFrame::FrmMainFrame(wxWindow* parent, const wxString& title, const orvant::Options& options)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "frame"),
      options(options) {
    bindCommands();
    wxInitAllImageHandlers();
    showSplash();
    engine = new zelvanor::Engine(orvant::kEdition.edition);
    canvas = new GlCanvas(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, _("GlCanvas"),
                          options.multisamples);
    // Sized before it is first shown, so that no frame is drawn at the toolkit's default size.
    SetClientSize(1024, 768);
    startEngine();
    canvas->setEngine(engine);
    prepareProject();
    zelvanor::CTextureManager::instance().setPath(".");
    SetClientSize(1024, 768);
    SetIcon(wxIcon(orvant_icon_xpm));
    zelvanor::viewer::cutWhileLoading(*engine);
    loadDataFolder();
    if (splash) splash->Destroy();
    splash = nullptr;
}

FrmMainFrame::~FrmMainFrame() {
    canvas->setEngine(nullptr);
    canvas->setCamera(nullptr);
    canvas->makeCurrent();
    // The scene only lists the cameras and lights; the frame made them and frees them once the
    // physics world that carries the main camera is gone with the engine.
    std::vector<zelvanor::scene::Camera*> cameras = *engine->getScene()->getCameras();
    std::vector<zelvanor::scene::Light*> lights = *engine->getScene()->getLights();
    delete engine;
    for (zelvanor::scene::Camera* camera : cameras) delete camera;
    for (zelvanor::scene::Light* light : lights) delete light;
    // The project outlives the frame; it must not keep pointing at the frame's camera.
    if (project) project->setNavigation(nullptr, nullptr, nullptr);
}

void FrmMainFrame::showSplash() {
    if (!wxFileExists(orvant::kEdition.splashImage)) return;
    splashImage.LoadFile(orvant::kEdition.splashImage, wxBITMAP_TYPE_JPEG);
    if (!splashImage.IsOk()) return;
    splash = new wxSplashScreen(splashImage, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0,
                                nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxSIMPLE_BORDER | wxSTAY_ON_TOP);
    showPendingDrawing();
}

void FrmMainFrame::showProgress(const std::string& file, std::size_t done, std::size_t total) {
    if (!splash) return;
    wxBitmap shown(splashImage);
    {
        wxMemoryDC dc(shown);
        wxString text = wxString::Format("%zu / %zu  %s", done, total,
                                         wxFileName(orvant::fileNameText(file)).GetFullName());
        wxSize extent = dc.GetTextExtent(text);
        int y = shown.GetHeight() - extent.GetHeight() - 8;
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(0, y - 4, shown.GetWidth(), extent.GetHeight() + 12);
        dc.SetTextForeground(*wxWHITE);
        dc.DrawText(text, 8, y);
    }
    splash->GetSplashWindow()->SetBitmap(shown);
    splash->GetSplashWindow()->Refresh();
    showPendingDrawing();
}

void FrmMainFrame::startEngine() {
    // An OpenGL context can only be made current on a window that is on screen; the splash
    // stays on top of the frame while the town loads.
    Show(true);
    showPendingDrawing();
    canvas->makeCurrent();
    if (!engine->init(true, "")) failStart();
}

void FrmMainFrame::failStart() {
    Hide();
    if (splash) splash->Destroy();
    wxMessageBox(_("Zelvanor error!"), _("Kaput!"), wxOK | wxCENTRE);
    std::exit(1);
}

void FrmMainFrame::prepareProject() {
    project = &zelvanor::Project::instance();
    project->setNavigation(&navigationCamera, &projection, &windowSize);
}

std::string FrmMainFrame::dataFolder() const {
    if (!options.dataFolder.empty()) return options.dataFolder;
    return orvant::fileNameBytes(wxGetCwd()) + orvant::kEdition.dataFolderSuffix;
}

std::vector<std::string> FrmMainFrame::townFiles(const std::string& folder) {
    wxString name = orvant::fileNameText(folder);
    std::vector<std::string> paths;
    if (!wxDir::Exists(name)) {
        problems.folderMissing(folder);
        return paths;
    }
    wxArrayString files;
    wxDir::GetAllFiles(name, &files, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& file : files) paths.push_back(orvant::fileNameBytes(file));
    std::sort(paths.begin(), paths.end());
    if (std::none_of(paths.begin(), paths.end(), orvant::isTownFile)) problems.folderEmpty(folder);
    return paths;
}

void FrmMainFrame::loadDataFolder() {
    const std::string folder = dataFolder();
    std::vector<std::string> paths = townFiles(folder);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        showProgress(paths[i], i, paths.size());
        wxFileName name(orvant::fileNameText(paths[i]));
        name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        loadFile(orvant::fileNameBytes(name.GetFullPath()), orvant::shownName(paths[i], folder));
    }
    showProgress("", paths.size(), paths.size());
    problems.texturesMissing(zelvanor::CTextureManager::instance().missingFiles());
    reportProblems();
    setupScene();
    sceneReady = true;
    createWalker();
    engine->getScene()->compile();
    engine->enablePhysics();
    engine->getScene()->getCamera(zelvanor::viewer::kMainCamera)->walking = true;
}

zelvanor::LoadResult FrmMainFrame::loadFile(const std::string& path, const std::string& shown) {
    // A file that fails is logged by the engine; the rest of the town still loads.
    zelvanor::LoadResult result = engine->loadFile(path);
    if (!orvant::isTownFile(path)) return result;
    if (result) {
        problems.fileLoaded();
    } else {
        problems.fileRefused(shown, result.explanation());
    }
    return result;
}

void FrmMainFrame::reportProblems() {
    for (const std::string& line : problems.lines()) {
        std::fprintf(stderr, "orvant: %s\n", line.c_str());
        ZV_LOG(zelvanor::LOG_ERROR, "%s", line.c_str());
    }
    // A screenshot of no town is no screenshot: the run says so by its status.
    if (problems.nothingLoaded() && !options.screenshot.empty()) orvant::exitStatus() = 1;
    canvas->showProblems(problems.lines());
}

void FrmMainFrame::setupScene() {
    canvas->setCamera(zelvanor::viewer::setUpScene(*engine, *project));
}

void FrmMainFrame::createWalker() {
    if (!engine) return;
    zelvanor::viewer::createWalker(*engine);
}
