#pragma once

#include <map>
#include <string>
#include <vector>

namespace zelvanor {
namespace materials {
class CTexture;
class IRenderTargets;
class Material;
class MaterialLibrary;

// The process-wide register of material libraries, by key in ascending order.
class MaterialLibraryManager {
public:
    static MaterialLibraryManager& instance();

    // Loads directory/fileName and registers it under fileName without its extension
    // (town.spl as town), replacing any library of that key. A file that cannot be read
    // registers nothing and gives null.
    MaterialLibrary* loadLibrary(const std::string& directory, const std::string& fileName);
    // Takes ownership and registers the library under its own name.
    void registerLibrary(MaterialLibrary* library);

    // Null for a key that is not registered.
    MaterialLibrary* getLibrary(const std::string& key) const;
    // Null when the library is not registered or does not hold the material.
    Material* getMaterial(const std::string& libraryKey, const std::string& materialName) const;
    std::vector<std::string> getLibraryNames() const;

    // Who answers materials' render target entries; not owned. Until one is set, and whenever
    // it answers null, such entries leave their unit as it is.
    void setRenderTargets(const IRenderTargets* value) { renderTargets = value; }
    // The render target's texture, or null when there is no answerer or no such target.
    CTexture* findRenderTarget(int pass, int target) const;

    // Frees every library, replaced ones included. Nothing may point at their materials any more.
    void clear();

private:
    MaterialLibraryManager() = default;
    MaterialLibraryManager(const MaterialLibraryManager&) = delete;
    MaterialLibraryManager& operator=(const MaterialLibraryManager&) = delete;

    void put(const std::string& key, MaterialLibrary* library);

    const IRenderTargets* renderTargets = nullptr;
    std::map<std::string, MaterialLibrary*> libraries;
    // Replaced libraries are kept: materials handed out from them stay valid.
    std::vector<MaterialLibrary*> replaced;
};

}  // namespace materials
}  // namespace zelvanor
