/*
 * Words each loading problem as a line for the visitor and appends it to one list, so the lines
 * keep the order of the calls.
 */
#include "loadproblems.h"

namespace orvant {

namespace {

constexpr std::size_t kTexturesNamed = 3;

}  // namespace

void LoadProblems::folderMissing(const std::string& folder) {
    shown.push_back("Data folder not found: " + folder);
}

void LoadProblems::folderEmpty(const std::string& folder) {
    shown.push_back("No town files (.dae, .gltf, .glb, .cbo) in the data folder: " + folder);
}

void LoadProblems::fileRefused(const std::string& file, const std::string& reason) {
    shown.push_back("Not loaded: " + file + ": " + reason);
}

// Five missing files a to e give "5 textures missing: a, b, c, ...": the count covers them all,
// the names stop at three. An empty list adds no line.
void LoadProblems::texturesMissing(const std::vector<std::string>& files) {
    if (files.empty()) return;
    std::string line = std::to_string(files.size()) +
                       (files.size() == 1 ? " texture missing: " : " textures missing: ");
    for (std::size_t i = 0; i < files.size() && i < kTexturesNamed; ++i) {
        line += (i ? ", " : "") + files[i];
    }
    if (files.size() > kTexturesNamed) line += ", ...";
    shown.push_back(line);
}

}  // namespace orvant
