#include "settingsstore.h"

#include <wx/fileconf.h>
#include <wx/stdpaths.h>

namespace orvant {

namespace {

constexpr double kLeastSensitivity = 0.05;
constexpr double kMostSensitivity = 20.0;
const char* const kSensitivity = "/Mouse/Sensitivity";
const char* const kInvertY = "/Mouse/InvertY";
const char* const kFullscreen = "/View/Fullscreen";
const char* const kStatistics = "/View/Statistics";

}  // namespace

ViewerSettings readSettings(wxConfigBase& config) {
    ViewerSettings settings;
    double sensitivity = settings.mouseSensitivity;
    if (config.Read(kSensitivity, &sensitivity) && sensitivity >= kLeastSensitivity &&
        sensitivity <= kMostSensitivity) {
        settings.mouseSensitivity = static_cast<float>(sensitivity);
    }
    config.Read(kInvertY, &settings.invertY, settings.invertY);
    config.Read(kFullscreen, &settings.fullscreen, settings.fullscreen);
    config.Read(kStatistics, &settings.statistics, settings.statistics);
    return settings;
}

void writeSettings(wxConfigBase& config, const ViewerSettings& settings) {
    config.Write(kSensitivity, static_cast<double>(settings.mouseSensitivity));
    config.Write(kInvertY, settings.invertY);
    config.Write(kFullscreen, settings.fullscreen);
    config.Write(kStatistics, settings.statistics);
    config.Flush();
}

std::unique_ptr<wxConfigBase> userConfig() {
    wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
    return std::make_unique<wxFileConfig>("orvant", wxEmptyString, wxEmptyString, wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_SUBDIR);
}

}  // namespace orvant
