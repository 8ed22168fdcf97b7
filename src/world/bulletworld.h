#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "math/vec3.h"
#include "render/vertexdata.h"
#include "world/iworld.h"

class btDiscreteDynamicsWorld;
class btRaycastVehicle;

namespace zelvanor {
namespace world {

class BulletSimulation;
class TreeCache;

// The physics world on Bullet: one static triangle-mesh body per material group of every scene
// object, a kinematic "water" body for the river plane, and a walking character (a capsule on a
// raycast vehicle that never rotates) carrying a scene object such as the main camera.
class BulletWorld : public IWorld {
public:
    BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;
    ~BulletWorld() override;

    int update() override;
    void build() override;
    void setScene(scene::IScene* scene) override;
    void replaceSourceObject(scene::ISceneObject* whole,
                             const std::vector<scene::ISceneObject*>& pieces) override;
    void addSourceFile(const std::string& path,
                       const std::vector<scene::ISceneObject*>& objects) override;
    void addCharacter(float mass, scene::ISceneObject* object, std::string name,
                      math::Vec3 dimensions) override;
    void setKinematic(std::string name) override;
    void toggleKinematic(std::string name) override;
    void removeBody(std::string name) override;
    void addBody(std::string name) override;
    void setControls(std::string name, float engineForce, float brake, float steering) override;
    void applyImpulse(std::string name, math::Vec3 impulse) override;
    bool isOnGround(std::string name) override;

    // Bodies the broadphase of a built world takes, the character included.
    static constexpr int kMaxBodies = 16384;

    // The two halves of build, usable without a scene. createWorld replaces the simulation
    // (dropping every body, the character included) by an empty one over the given bounds,
    // taking at most maxBodies bodies.
    void createWorld(const math::Vec3& min, const math::Vec3& max, int maxBodies = kMaxBodies);
    // A body over the triangles of indices into positions; both arrays are referenced, not
    // copied, and must outlive the world. The object named "pPlane1" becomes the kinematic
    // "water" body, any other a static one. Returns false, adding nothing, for an empty or
    // malformed triangle list.
    bool addMeshBody(scene::ISceneObject* object, const render::AttributeList& positions,
                     const render::IndexList& indices);
    // Other list types would be converted into temporaries, which the world would outlive.
    template <typename Positions, typename Indices>
    bool addMeshBody(scene::ISceneObject*, const Positions&, const Indices&) = delete;
    // One body per material group of the object's renderable, over the renderable's positions,
    // with their trees from cache when one is given.
    void addObjectBodies(scene::ISceneObject* object, TreeCache* cache = nullptr);

    // Whether builds read and write the collision-tree caches beside the source files (on by
    // default).
    void setCaching(bool enabled) { caching = enabled; }
    struct CacheFigures {
        int treesRead = 0;
        int treesBuilt = 0;
        int filesWritten = 0;
        int filesNotWritten = 0;
    };
    // The Bullet world of the last build (null before it), for collision queries.
    btDiscreteDynamicsWorld* dynamicsWorld() const;
    // What the last build did with the caches.
    const CacheFigures& cacheFigures() const { return figures; }

private:
    void limitSpeedAndDrive(btRaycastVehicle* vehicle);
    // The cache of each source file, made on first use, by object.
    std::map<scene::ISceneObject*, TreeCache*> openCaches();
    void writeCaches();
    bool isParked() const;

    scene::IScene* scene;
    std::unique_ptr<BulletSimulation> simulation;
    struct SourceFile {
        std::string path;
        std::vector<scene::ISceneObject*> objects;
    };
    std::vector<SourceFile> sources;
    bool caching = true;
    CacheFigures figures;
    float engineForce;
    float brake;
    float steering;
};

}  // namespace world
}  // namespace zelvanor
