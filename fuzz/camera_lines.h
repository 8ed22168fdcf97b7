#pragma once

#include <sstream>
#include <string>

namespace orvant::fuzz {

// The text without its camera sections (from a line "CAMERA..." to its "END CAMERA..." line). A
// camera's values written with six digits may move what it derives from them once, so a first
// round trip is compared without them.
inline std::string withoutCameras(const std::string& text) {
    std::istringstream in(text);
    std::string kept;
    std::string line;
    bool inCamera = false;
    while (std::getline(in, line)) {
        if (!inCamera && line.compare(0, 6, "CAMERA") == 0) inCamera = true;
        if (!inCamera) kept += line + '\n';
        if (inCamera && line.compare(0, 10, "END CAMERA") == 0) inCamera = false;
    }
    return kept;
}

}  // namespace orvant::fuzz
