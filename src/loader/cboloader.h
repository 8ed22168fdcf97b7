#pragma once

#include <cstdint>
#include <string>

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

    // Reads the file into the scene. The whole file is checked first: a file that cannot be read
    // or does not hold a valid scene is reported (ERROR, with the byte offset) and leaves the
    // scene exactly as it was. Returns whether the scene was changed; on failure the reason
    // goes to error as well, when given.
    static bool load(scene::IScene* scene, const std::string& path, std::string* error = nullptr);
    // Writes the scene, replacing any file at path; false (and an ERROR) when it failed.
    static bool save(scene::IScene* scene, const std::string& path);

    // Factories by the type names the file stores; null for any other name.
    static scene::ISceneObject* createObject(const std::string& type);
    static geometry::IBoundingVolume* createBoundingVolume(const std::string& type);
    static math::ITransform* createTransform(const std::string& type);
    static render::IRenderable* createRenderable(const std::string& type);

    // The name a texture file is stored under: from the first path component that starts with
    // "." (as in C:\town\models\..\texturas\stone.jpg -> ..\texturas\stone.jpg), else whole.
    static std::string storedTextureName(const std::string& fileName);
};

}  // namespace zelvanor
