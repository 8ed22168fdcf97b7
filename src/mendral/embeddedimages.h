#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace zelvanor {

// Images that came inside a document rather than as files beside it. Each is known by the file
// name it would have beside its document: textures load it from here as if from that file, and
// the scene file writer writes it out beside the scene file that names it.
class EmbeddedImages {
public:
    static EmbeddedImages& instance();

    // Replaces any image already kept under the name.
    void add(const std::string& fileName, std::vector<unsigned char> bytes);
    // The encoded bytes kept under the name, or null.
    const std::vector<unsigned char>* find(const std::string& fileName) const;

private:
    EmbeddedImages() = default;
    static std::string key(const std::string& fileName);

    std::unordered_map<std::string, std::vector<unsigned char>> images;
};

}  // namespace zelvanor
