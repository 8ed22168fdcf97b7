/*
 * Loads a glTF document from a path or from memory and reports the outcome as a bool. Both entry
 * points fill a Document and pass it to import(), which builds everything before it commits to the
 * scene. A Refusal thrown on the way is caught in the entry point and goes through refuse(), which
 * logs it and hands the reason to the caller.
 */
#include "loader/gltfloader.h"

#include <filesystem>

#include "engine/logger.h"
#include "loader/gltfdocument.h"
#include "loader/gltfimport.h"
#include "loader/gltfrefusal.h"

namespace zelvanor {
namespace {

// Returns false in every case, so that callers can log, report and fail in one return statement.
bool refuse(const std::string& name, const std::string& why, std::string* reason) {
    ZV_LOG(LOG_ERROR, "glTF: %s refused: %s", name.c_str(), why.c_str());
    if (reason) *reason = why;
    return false;
}

bool import(scene::IScene* scene, gltf::Document& document, const std::string& name,
            std::string* reason) {
    // The stem of "town/house.gltf" is "house".
    gltf::Import import(document, std::filesystem::path(name).stem().string());
    import.build();
    // Has to come before commit(), so that a document without geometry adds no materials to the
    // scene.
    if (import.objectCount() == 0) return refuse(name, "no geometry", reason);
    const int count = import.commit(*scene);
    ZV_LOG(LOG_INFO, "glTF: %d objects loaded from %s", count, name.c_str());
    return true;
}

}  // namespace

bool GltfLoader::load(scene::IScene* scene, const std::string& path, std::string* reason) {
    ZV_LOG(LOG_INFO, "glTF: Loading %s", path.c_str());
    try {
        gltf::Document document;
        document.open(path);
        return import(scene, document, path, reason);
    } catch (const gltf::Refusal& refusal) {
        return refuse(path, refusal.what(), reason);
    }
}

bool GltfLoader::loadBytes(scene::IScene* scene, const std::vector<unsigned char>& bytes,
                           const std::string& folder, const std::string& name,
                           std::string* reason) {
    try {
        gltf::Document document;
        document.read(bytes, folder);
        return import(scene, document, name, reason);
    } catch (const gltf::Refusal& refusal) {
        return refuse(name, refusal.what(), reason);
    }
}

}  // namespace zelvanor
