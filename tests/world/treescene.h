#pragma once

#include <btBulletDynamicsCommon.h>

#include <string>
#include <vector>

#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "world/bulletworld.h"

namespace zelvanor {
namespace world {
namespace test {

// A small town for the collision-tree cache: a bumpy terrain of two material groups and a
// house, all read from one data file, and rays cast down across it.
class TreeScene {
public:
    static constexpr int kTrees = 3;

    explicit TreeScene(const std::string& dataFile);

    // A world built over the scene, the objects registered as read from the data file.
    std::unique_ptr<BulletWorld> build(bool caching = true);

    // Where each ray first meets the world: the body's index, the hit fraction and the normal.
    struct Hit {
        int body = -1;
        float fraction = 1.0f;
        float normal[3] = {0, 0, 0};
        bool operator==(const Hit& other) const;
    };
    static std::vector<Hit> castRays(BulletWorld& world);

    scene::OctreeScene scene;
    scene::SceneObject* terrain = nullptr;
    std::string dataFile;
};

}  // namespace test
}  // namespace world
}  // namespace zelvanor
