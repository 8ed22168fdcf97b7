/*
 * Registers material libraries under string keys and answers lookups of libraries, their materials
 * and render targets. loadLibrary and registerLibrary both end in put, which sets a displaced
 * library aside instead of deleting it. clear is the one place that frees registered libraries.
 */
#include "materials/materiallibrarymanager.h"

#include <set>

#include "materials/materiallibrary.h"
#include "materials/rendertargets.h"
#include "materials/textformat.h"
#include "mendral/filenames.h"

namespace zelvanor {
namespace materials {

// Never destroyed: its materials' OpenGL objects must not be deleted after the context is gone.
MaterialLibraryManager& MaterialLibraryManager::instance() {
    static MaterialLibraryManager* manager = new MaterialLibraryManager();
    return *manager;
}

MaterialLibrary* MaterialLibraryManager::loadLibrary(const std::string& directory,
                                                     const std::string& fileName) {
    auto* library = new MaterialLibrary();
    // A failed load ends before put, so a library already registered under that key stays in
    // place.
    if (!library->load(joinPath(directory, fileName))) {
        delete library;
        return nullptr;
    }
    // The key comes from the file name, not from the name in the file's header; registerLibrary
    // uses the library's own name instead.
    put(filenames::stripExtension(fileName), library);
    return library;
}

void MaterialLibraryManager::registerLibrary(MaterialLibrary* library) {
    put(library->getName(), library);
}

void MaterialLibraryManager::put(const std::string& key, MaterialLibrary* library) {
    MaterialLibrary*& slot = libraries[key];
    // Putting the same library under its key again must not list it as replaced, as it is still in
    // use there.
    if (slot && slot != library) replaced.push_back(slot);
    slot = library;
}

MaterialLibrary* MaterialLibraryManager::getLibrary(const std::string& key) const {
    auto found = libraries.find(key);
    return found == libraries.end() ? nullptr : found->second;
}

Material* MaterialLibraryManager::getMaterial(const std::string& libraryKey,
                                              const std::string& materialName) const {
    MaterialLibrary* library = getLibrary(libraryKey);
    return library ? library->get(materialName) : nullptr;
}

std::vector<std::string> MaterialLibraryManager::getLibraryNames() const {
    std::vector<std::string> names;
    names.reserve(libraries.size());
    for (const auto& entry : libraries) names.push_back(entry.first);
    return names;
}

// A library registered under two keys, or replaced and registered again, is freed once.
CTexture* MaterialLibraryManager::findRenderTarget(int pass, int target) const {
    return renderTargets ? renderTargets->getRenderTarget(pass, target) : nullptr;
}

void MaterialLibraryManager::clear() {
    // The set reduces repeated pointers to one, whether they come from several keys or from both
    // containers.
    std::set<MaterialLibrary*> owned(replaced.begin(), replaced.end());
    for (const auto& entry : libraries) owned.insert(entry.second);
    for (MaterialLibrary* library : owned) delete library;
    // The manager outlives this call, so the freed pointers must not stay where getLibrary or a
    // second clear would find them.
    libraries.clear();
    replaced.clear();
}

}  // namespace materials
}  // namespace zelvanor
