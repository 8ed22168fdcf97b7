#pragma once

#include <string>

namespace orvant {

// Files the engine reads into the town, by their extension.
bool isTownFile(const std::string& path);

// The file's name below the data folder, or its plain name when it lies elsewhere.
std::string shownName(const std::string& path, const std::string& folder);

}  // namespace orvant
