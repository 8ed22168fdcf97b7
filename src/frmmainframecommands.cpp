/*
 * Handles the menu events that load, convert, save and rework scenes on request. bindCommands ties
 * the ids to their handlers, which ask the dialogs object for folders and paths and report back
 * through it. Files travel from folderEntries through loadEntry to the frame's loadFile and so to
 * the engine. The handlers are bound before the constructor creates the engine, which is why those
 * that need it first check for null.
 */
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/platinfo.h>

#include <vector>

#include "engine/engine.h"
#include "engine/logger.h"
#include "engine/project.h"
#include "filenametext.h"
#include "frmmainframe.h"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "viewer/viewerscene.h"

// Taken from the toolkit's counter once, in this order, when the program starts; walk and fly
// follow each other so that one handler serves the range.
const wxWindowID FrmMainFrame::idLoadDirectory = wxNewId();
const wxWindowID FrmMainFrame::idConvertDirectory = wxNewId();
const wxWindowID FrmMainFrame::idBuildOctree = wxNewId();
const wxWindowID FrmMainFrame::idCompileScene = wxNewId();
const wxWindowID FrmMainFrame::idSaveOctree = wxNewId();
const wxWindowID FrmMainFrame::idCreateWalker = wxNewId();
const wxWindowID FrmMainFrame::idQuit = wxNewId();
const wxWindowID FrmMainFrame::idAbout = wxNewId();
const wxWindowID FrmMainFrame::idWalkMode = wxNewId();
const wxWindowID FrmMainFrame::idFlyMode = wxNewId();
const wxWindowID FrmMainFrame::idPrepareAlgorithms = wxNewId();

namespace {

// The folder's entries (files, sub-folders, hidden ones) in enumeration order, read before any
// is processed so that files written into the same folder are not met again.
std::vector<wxString> folderEntries(const wxString& folder) {
    std::vector<wxString> entries;
    wxDir dir(folder);
    // A folder that cannot be opened gives an empty list, so the callers' loops do nothing.
    if (!dir.IsOpened()) return entries;
    wxString name;
    bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    while (more) {
        // wxDir hands out bare names, so entryPath has to put the folder back in front.
        entries.push_back(name);
        more = dir.GetNext(&name);
    }
    return entries;
}

// Makes the path absolute and resolves its dot segments, so the engine and the log get a full path
// even when the folder was given relative to the working directory.
wxString entryPath(const wxString& folder, const wxString& entry) {
    wxFileName name(folder + "/" + entry);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

}  // namespace

void FrmMainFrame::bindCommands() {
    Bind(wxEVT_MENU, &FrmMainFrame::onLoadDirectory, this, idLoadDirectory);
    Bind(wxEVT_MENU, &FrmMainFrame::onConvertDirectory, this, idConvertDirectory);
    Bind(wxEVT_MENU, &FrmMainFrame::onBuildOctree, this, idBuildOctree);
    Bind(wxEVT_MENU, &FrmMainFrame::onCompileScene, this, idCompileScene);
    Bind(wxEVT_MENU, &FrmMainFrame::onSaveOctree, this, idSaveOctree);
    Bind(wxEVT_MENU, &FrmMainFrame::onCreateWalker, this, idCreateWalker);
    Bind(wxEVT_MENU, &FrmMainFrame::onQuit, this, idQuit);
    Bind(wxEVT_MENU, &FrmMainFrame::onAbout, this, idAbout);
    // The two ids are the ends of a range, so onSwitchMode receives both commands and has to tell
    // them apart by the event's id.
    Bind(wxEVT_MENU, &FrmMainFrame::onSwitchMode, this, idWalkMode, idFlyMode);
    Bind(wxEVT_MENU, &FrmMainFrame::onPrepareAlgorithms, this, idPrepareAlgorithms);
}

// The engine gets the full path, while the bare entry name is what loadFile records as a problem
// when a town file is refused.
zelvanor::LoadResult FrmMainFrame::loadEntry(const wxString& folder, const wxString& entry) {
    std::string path = orvant::fileNameBytes(entryPath(folder, entry));
    ZV_LOG(zelvanor::LOG_INFO, "Loading: %s", path.c_str());
    return loadFile(path, orvant::fileNameBytes(entry));
}

void FrmMainFrame::onLoadDirectory(wxCommandEvent&) {
    if (!engine) return;
    wxString folder;
    // Choosing no folder skips only the loading; the scene step below still runs.
    if (dialogs->chooseFolder(this, folder)) {
        for (const wxString& entry : folderEntries(folder)) loadEntry(folder, entry);
    }
    // The flag is shared with loadDataFolder, so after a completed start-up the else branch runs:
    // it hands the engine's current scene to pass 0 without repeating the setup.
    if (!sceneReady) {
        sceneReady = true;
        setupScene();
    } else {
        project->setPassScene(0, engine->getScene());
    }
}

void FrmMainFrame::onConvertDirectory(wxCommandEvent&) {
    if (!engine) return;
    wxString source, target;
    // The target is asked for only once a source is chosen, and the current scene stays untouched
    // until both are known.
    if (!dialogs->chooseFolder(this, source) || !dialogs->chooseFolder(this, target)) return;
    // The first entry too starts from an empty scene, not from the town on screen.
    engine->newScene();
    wxString failures;
    for (const wxString& entry : folderEntries(source)) {
        const zelvanor::LoadResult loaded = loadEntry(source, entry);
        // The output keeps the entry's base name and takes the target folder and the new
        // extension: "a.xyz" converted into "out" becomes "out/a.cbo".
        wxFileName output(entryPath(source, entry));
        output.SetPath(target);
        output.SetExt("cbo");
        std::string error;
        // A document that could not be read would be saved as an empty or partial scene.
        if (!loaded) {
            // A failure is only collected, one line for each, and the loop goes on, so one bad
            // document does not stop the rest of the batch.
            failures << "\n" << wxString::FromUTF8(loaded.message());
        } else if (!engine->saveScene("CBO", orvant::fileNameBytes(output.GetFullPath()), &error)) {
            failures << "\n" << wxString::FromUTF8(error);
        }
        // This runs after a failure as well; otherwise whatever was loaded for this entry would
        // end up in the next entry's output.
        engine->newScene();
    }
    // A new scene takes the physics bodies with it; the walker stands again on what is left.
    createWalker();
    // The whole batch ends in a single dialog, either the plain notice or the list of failures.
    if (failures.empty()) {
        dialogs->showMessage(this, _("Process done..."), _("Orvant"));
    } else {
        dialogs->showError(this, _("Some scenes could not be converted:") + failures, _("Orvant"));
    }
}

void FrmMainFrame::onBuildOctree(wxCommandEvent&) {
    if (engine) engine->getScene()->build();
}

void FrmMainFrame::onCompileScene(wxCommandEvent&) {
    if (engine) engine->getScene()->compile();
}

void FrmMainFrame::onSaveOctree(wxCommandEvent&) {
    if (!engine) return;
    wxString path;
    if (!dialogs->chooseSaveFile(this, path)) return;
    std::string error;
    // The error text is read only when saving returns false. Unlike in the conversion, the chosen
    // path is used as it is, with no extension put in.
    if (!engine->saveScene("CBO", orvant::fileNameBytes(path), &error)) {
        dialogs->showError(this, wxString::FromUTF8(error), _("Orvant"));
    }
}

void FrmMainFrame::onCreateWalker(wxCommandEvent&) {
    createWalker();
}

void FrmMainFrame::onQuit(wxCommandEvent&) {
    // True forces the close, so a close handler cannot veto it.
    Close(true);
}

wxString FrmMainFrame::buildInfo() {
    // The version and the character-set flag are fixed when the program is compiled; the operating
    // system's name is asked for at run time.
    wxString info = wxVERSION_STRING;
    info << "-" << wxPlatformInfo::Get().GetOperatingSystemIdName();
    info << (wxUSE_UNICODE ? "-Unicode build" : "-ANSI build");
    return info;
}

void FrmMainFrame::onAbout(wxCommandEvent&) {
    dialogs->showMessage(this, buildInfo(), _("Welcome to Orvant"));
}

void FrmMainFrame::onSwitchMode(wxCommandEvent& event) {
    if (!engine) return;
    zelvanor::scene::Camera* camera = engine->getScene()->getCamera(zelvanor::viewer::kMainCamera);
    // The camera is checked before physics is switched, so that physics and the walking flag
    // change together or not at all.
    if (!camera) return;
    bool walk = event.GetId() == idWalkMode;
    if (walk) {
        engine->enablePhysics();
    } else {
        engine->disablePhysics();
    }
    camera->walking = walk;
}

void FrmMainFrame::onPrepareAlgorithms(wxCommandEvent&) {
    if (engine) engine->prepareAlgorithms();
}
