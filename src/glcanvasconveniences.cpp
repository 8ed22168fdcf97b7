/*
 * Holds the canvas's kept settings, its display toggles, its short messages and the screenshots
 * made on request. The toggles change settings and then store them through keepSettings. A failure
 * to store and the outcome of a screenshot both go through tell, whose panel drawPanels takes down
 * once messageUntil has passed.
 */
#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/toplevel.h>

#include <cstdio>

#include "engine/engine.h"
#include "filenametext.h"
#include "glcanvas.h"
#include "settingsstore.h"

namespace {

constexpr double kMessageMs = 5000.0;

// The user's pictures folder: the one named in the XDG user folders, else ~/Pictures, else home.
wxString screenshotFolder() {
    const wxString home = wxFileName::GetHomeDir();
    wxString pictures = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    // A pictures folder that is the home folder itself counts as not named. Comparing as
    // directories ignores a trailing separator.
    if (wxFileName::DirName(pictures).SameAs(wxFileName::DirName(home))) {
        pictures = wxFileName(home, "Pictures").GetFullPath();
    }
    return wxFileName::DirExists(pictures) ? pictures : home;
}

}  // namespace

void GlCanvas::useSettings(std::unique_ptr<wxConfigBase> store) {
    settingsStore = std::move(store);
    // Without a store the settings stay as they are, and keepSettings does nothing.
    if (settingsStore) settings = orvant::readSettings(*settingsStore);
}

void GlCanvas::keepSettings() {
    if (settingsStore && !orvant::writeSettings(*settingsStore, settings)) {
        tell("Cannot keep the settings in " + orvant::userConfigFile());
    }
}

void GlCanvas::toggleStatistics() {
    settings.statistics = !settings.statistics;
    if (!settings.statistics) statisticsPanel.hide();
    keepSettings();
}

bool GlCanvas::areShadowsShown() const {
    // A negative option means that nothing is forced and the setting decides.
    return shadowsOption >= 0 ? shadowsOption == 1 : settings.shadows;
}

void GlCanvas::toggleShadows() {
    // Flips what is on screen, not the stored value: with shadows forced off and the setting on,
    // the setting stays on and the end of the override makes them visible.
    settings.shadows = !areShadowsShown();
    shadowsOption = -1;
    keepSettings();
}

void GlCanvas::toggleFullScreen() {
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
    if (!frame) return;
    settings.fullscreen = !frame->IsFullScreen();
    frame->ShowFullScreen(settings.fullscreen);
    keepSettings();
}

void GlCanvas::tell(const std::string& message) {
    std::printf("%s\n", message.c_str());
    // Flushed at once, because stdout is buffered when it goes to a pipe or a file.
    std::fflush(stdout);
    messagePanel.setLines({message});
    messageUntil = zelvanor::Engine::processClock() + kMessageMs;
}

void GlCanvas::saveRequestedScreenshot() {
    // Cleared before saving, so one request makes one attempt even if it fails.
    screenshotRequested = false;
    const wxString name = wxDateTime::Now().Format("orvant-%Y%m%d-%H%M%S.png");
    const std::string path =
        orvant::fileNameBytes(wxFileName(screenshotFolder(), name).GetFullPath());
    if (saveScreenshot(path)) {
        tell("Screenshot saved: " + path);
    } else {
        tell("Cannot save the screenshot: " + path);
    }
}
