#pragma once

#include <map>
#include <string>
#include <vector>

#include "math/vec3.h"

namespace zelvanor::scene {
class IScene;
}

namespace orvantprep {

// The figures "info" reports about a loaded scene file.
struct SceneInfo {
    std::string file;
    std::string sceneType;
    long long objects = 0;
    std::map<std::string, long long> objectsByType;
    long long meshes = 0;
    long long groups = 0;
    std::vector<std::string> materialNames;  // by material id
    // Counted once per object, so a mesh shared by several objects counts several times.
    long long triangles = 0;
    long long vertices = 0;
    zelvanor::math::Vec3 min, max;
    // Objects whose short attribute lists the reader padded.
    std::vector<std::string> paddedObjects;
};

// The scene type stored at the start of a scene file; empty when it cannot be read.
std::string storedSceneType(const std::string& path);
SceneInfo describe(zelvanor::scene::IScene& scene, const std::string& file,
                   const std::string& sceneType);
std::string formatText(const SceneInfo& info);
std::string formatJson(const SceneInfo& info);

}  // namespace orvantprep
