#pragma once

#include <memory>
#include <string>

#include "viewersettings.h"

class wxConfigBase;

namespace orvant {

// Values missing or out of range in the configuration keep their defaults.
ViewerSettings readSettings(wxConfigBase& config);
// False when the settings could not be stored.
bool writeSettings(wxConfigBase& config, const ViewerSettings& settings);

// The user's own settings file: orvant/orvant.conf under the XDG configuration folder
// ($XDG_CONFIG_HOME, or ~/.config).
std::string userConfigFile();
std::unique_ptr<wxConfigBase> userConfig();

}  // namespace orvant
