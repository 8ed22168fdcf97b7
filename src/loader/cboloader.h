#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/loadresult.h"

namespace zelvanor {
namespace geometry {
class IBoundingVolume;
}
namespace math {
class ITransform;
}
namespace render {
class IRenderable;
}
namespace scene {
class IScene;
class ISceneObject;
}  // namespace scene

// Reader and writer of the engine's binary scene file ("cbo"): objects with their boxes,
// matrices, meshes and materials, each mesh and material stored once and shared by name.
class CboLoader {
public:
    // Running totals over every load, so that start-up can be split into its phases.
    struct LoadTotals {
        std::uint64_t bytesRead = 0;
        double textureMilliseconds = 0.0;
    };
    static LoadTotals& totals();

    // What the reader mended in a file that another writer made.
    struct LoadNotes {
        // Objects whose attribute lists were shorter than their positions, in file order.
        std::vector<std::string> paddedObjects;
    };

    // How a file's vertex and index lists lie: packed as in the data files, or each list's
    // elements starting at a multiple of four bytes from the scene's start (zero bytes before
    // them), as the derived caches keep them so that a mapped file's lists are read in place:
    // objects loaded so view the file's pages instead of copies of them.
    enum class ListLayout { packed, aligned };

    // Reads the file into the scene. The whole file is checked first: a file that cannot be read
    // or does not hold a valid scene leaves the scene exactly as it was, and the result says why
    // (with the byte offset where the fault lies). Ok exactly when the scene was changed.
    // Attribute lists shorter than the positions are padded (a WARN), and the objects named in
    // notes, when given.
    [[nodiscard]] static LoadResult load(scene::IScene* scene, const std::string& path,
                                         LoadNotes* notes = nullptr);
    // The same for a scene stored from offset on in the file at path (behind a header of its
    // own), whose texture names are relative to the folder of textureBase.
    [[nodiscard]] static LoadResult loadAt(scene::IScene* scene, const std::string& path,
                                           std::size_t offset, const std::string& textureBase,
                                           ListLayout layout, LoadNotes* notes = nullptr,
                                           const std::uint64_t* payloadHash = nullptr);
    // The same, refused (the scene left as it was) unless the bytes from offset to the end of the
    // file hash (as hashBytes) to payloadHash; they are hashed before they are parsed.
    [[nodiscard]] static LoadResult loadAt(scene::IScene* scene, const std::string& path,
                                           std::size_t offset, const std::string& textureBase,
                                           ListLayout layout, std::uint64_t payloadHash);
    // Writes the scene, replacing any file at path; false (and an ERROR) when it failed, with the
    // reason in error when given.
    static bool save(scene::IScene* scene, const std::string& path, std::string* error = nullptr);
    // Writes the given objects of the scene as a scene file of their own to stream, from its
    // position on, with texture names relative to the folder of textureBase; false with the
    // reason when something could not be written.
    static bool write(scene::IScene* scene, const std::vector<scene::ISceneObject*>& objects,
                      std::ostream& stream, const std::string& textureBase, std::string& error,
                      ListLayout layout = ListLayout::packed);

    // Factories by the type names the file stores; null for any other name.
    static scene::ISceneObject* createObject(const std::string& type);
    static geometry::IBoundingVolume* createBoundingVolume(const std::string& type);
    static math::ITransform* createTransform(const std::string& type);
    static render::IRenderable* createRenderable(const std::string& type);

    // The name a texture file is stored under in the scene file at sceneFile: its path relative
    // to that file's folder.
    static std::string storedTextureName(const std::string& fileName, const std::string& sceneFile);
    // The older rule, kept for names that cannot be related to a folder: from the first path
    // component that starts with "." (as in C:\town\models\..\texturas\stone.jpg ->
    // ..\texturas\stone.jpg), else whole.
    static std::string storedTextureName(const std::string& fileName);
};

}  // namespace zelvanor
