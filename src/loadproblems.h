#pragma once

#include <string>
#include <vector>

namespace orvant {

// What went wrong while the town loaded, in the words the visitor is shown: one line per file
// that was refused, one for a missing or empty data folder, one counting missing textures.
class LoadProblems {
public:
    void folderMissing(const std::string& folder);
    void folderEmpty(const std::string& folder);
    // A town file was read whole (loaded) or refused with the first reason given.
    void fileLoaded() { ++loadedFiles; }
    void fileRefused(const std::string& file, const std::string& reason);
    void texturesMissing(const std::vector<std::string>& files);

    // One line per problem, in the order they were met; empty when all went well.
    const std::vector<std::string>& lines() const { return shown; }
    bool empty() const { return shown.empty(); }
    // No town at all: the folder is missing or empty, or every file in it was refused.
    bool nothingLoaded() const { return loadedFiles == 0; }

private:
    std::vector<std::string> shown;
    int loadedFiles = 0;
};

}  // namespace orvant
