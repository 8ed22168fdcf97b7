#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace zelvanor {
namespace materials {
class CTexture;
}

// The process-wide owner of the textures that materials name. A texture is known by its label,
// the file name relative to the manager's path, so every material naming the same file shares one
// texture and one OpenGL texture. Each texture also gets an id of its own (1, 2, ... in the order
// they were made), which needs no OpenGL context.
class CTextureManager {
public:
    static CTextureManager& instance();

    // Labels follow the path, so that a file known under an earlier path is still found and two
    // files never share a label.
    void setPath(const std::string& value);
    const std::string& getPath() const { return path; }

    // The id of the file's texture, loading it when not yet known; 0 when it failed. A file whose
    // name differs only in letter case is taken, with a WARN.
    unsigned addTexture(const std::string& fileName);
    // As addTexture, but the texture object itself: a file that failed to load still gets its own
    // object (unloaded), which keeps its file name for writers.
    materials::CTexture* getTexture(const std::string& fileName);
    // The texture of that id, or null; id 0 gives the first texture that failed to load.
    materials::CTexture* getById(unsigned id) const;
    std::size_t size() const { return textures.size(); }
    // Labels of the textures whose file cannot be opened, in the order the textures were made.
    std::vector<std::string> missingFiles() const;

private:
    CTextureManager() = default;
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    std::string labelFor(const std::string& fileName) const;
    std::string locate(const std::string& fileName) const;
    void indexLabels();

    // In the order they were made; byLabel finds one by its label without walking them all.
    std::vector<materials::CTexture*> textures;
    std::unordered_map<std::string, materials::CTexture*> byLabel;
    std::string path;
};

}  // namespace zelvanor
