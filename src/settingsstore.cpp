/*
 * Loads and saves the viewer's settings through a wxWidgets configuration object and decides where
 * the user's file lies. userConfig opens the store that readSettings and writeSettings can work
 * on, and reading falls back to the defaults of ViewerSettings value by value.
 */
#include "settingsstore.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace orvant {

namespace {

constexpr double kLeastSensitivity = 0.05;
constexpr double kMostSensitivity = 20.0;
const char* const kSensitivity = "/Mouse/Sensitivity";
const char* const kInvertY = "/Mouse/InvertY";
const char* const kFullscreen = "/View/Fullscreen";
const char* const kStatistics = "/View/Statistics";
const char* const kMultisample = "/View/Multisample";
const char* const kShadows = "/View/Shadows";

bool isSampleCount(long value) {
    return value == -1 || value == 0 || value == 2 || value == 4 || value == 8;
}

}  // namespace

ViewerSettings readSettings(wxConfigBase& config) {
    ViewerSettings settings;
    double sensitivity = settings.mouseSensitivity;
    // A missing or out-of-range value keeps the default: 0.05 and 20 are accepted, 25 is not. NaN
    // fails the comparisons and is refused as well.
    if (config.Read(kSensitivity, &sensitivity) && sensitivity >= kLeastSensitivity &&
        sensitivity <= kMostSensitivity) {
        settings.mouseSensitivity = static_cast<float>(sensitivity);
    }
    config.Read(kInvertY, &settings.invertY, settings.invertY);
    config.Read(kFullscreen, &settings.fullscreen, settings.fullscreen);
    config.Read(kStatistics, &settings.statistics, settings.statistics);
    config.Read(kShadows, &settings.shadows, settings.shadows);
    long samples = settings.multisamples;
    // The check is made on the long, before narrowing to int; a stored 3 leaves the default in
    // place.
    if (config.Read(kMultisample, &samples) && isSampleCount(samples)) {
        settings.multisamples = static_cast<int>(samples);
    }
    return settings;
}

bool writeSettings(wxConfigBase& config, const ViewerSettings& settings) {
    // Told by the caller; the toolkit would otherwise raise a message box over the view.
    wxLogNull quiet;
    config.Write(kSensitivity, static_cast<double>(settings.mouseSensitivity));
    config.Write(kInvertY, settings.invertY);
    config.Write(kFullscreen, settings.fullscreen);
    config.Write(kStatistics, settings.statistics);
    config.Write(kMultisample, static_cast<long>(settings.multisamples));
    config.Write(kShadows, settings.shadows);
    // wxFileConfig holds written values in memory until flushed, so this result tells whether they
    // reached the disk.
    return config.Flush();
}

std::string userConfigFile() {
    // The layout must be chosen before the folder is asked for, since it decides what
    // GetUserConfigDir returns.
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    const wxString folder = wxStandardPaths::Get().GetUserConfigDir();
    return wxFileName(folder + "/orvant", "orvant.conf").GetFullPath().utf8_string();
}

std::unique_ptr<wxConfigBase> userConfig() {
    // The path travels as UTF-8, so it is decoded as such to keep folder names with other letters
    // intact.
    const wxFileName file(wxString::FromUTF8(userConfigFile()));
    // The file can only be written into a folder that is there.
    {
        wxLogNull quiet;
        // wxPATH_MKDIR_FULL creates missing parents too and accepts a folder that already exists.
        // The log is silenced only within this block.
        wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    return std::make_unique<wxFileConfig>("orvant", wxEmptyString, file.GetFullPath(),
                                          wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
}

}  // namespace orvant
