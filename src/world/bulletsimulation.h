#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "math/vec3.h"
#include "render/vertexdata.h"
#include "world/meshshapes.h"
#include "world/treecache.h"

namespace zelvanor {
namespace scene {
class ISceneObject;
}

namespace world {

// Everything one Bullet dynamics world owns: the world and its parts, the bodies with their
// shapes, mesh interfaces and motion states, the bodies known by name, and the character's
// vehicle. Destroying it releases all of them.
class BulletSimulation {
public:
    // Broadphase bounds: the given box with a margin, or a default box when it is empty. The
    // broadphase takes at most maxBodies bodies (1 to 16384).
    BulletSimulation(const math::Vec3& min, const math::Vec3& max, int maxBodies);
    BulletSimulation(const BulletSimulation&) = delete;
    BulletSimulation& operator=(const BulletSimulation&) = delete;
    ~BulletSimulation();

    // A static body over the triangles; its tree comes from cache when one is given.
    bool addMeshBody(scene::ISceneObject* object, const render::AttributeList& positions,
                     const render::IndexList& indices, TreeCache* cache = nullptr);
    // Other list types would be converted into temporaries, which the world would outlive.
    template <typename Positions, typename Indices>
    bool addMeshBody(scene::ISceneObject*, const Positions&, const Indices&,
                     TreeCache* = nullptr) = delete;
    // Kept as long as the shapes whose trees may live in its file.
    TreeCache* addCache(std::unique_ptr<TreeCache> cache);
    const std::vector<std::unique_ptr<TreeCache>>& getCaches() const { return caches; }
    void addCharacter(float mass, scene::ISceneObject* object, const std::string& name,
                      const math::Vec3& dimensions);

    // Null for a name that is not registered.
    btRigidBody* find(const std::string& name) const;
    void removeBody(const std::string& name);
    void addBody(const std::string& name);

    // Whether a wheel touched something in the step just taken; to be asked before the wheel
    // transforms are updated, which forget it.
    void noteGroundContact();
    // A held character keeps its place across the ground; it still rises and falls.
    void holdCharacter(bool hold);
    // In the world with a wheel touching something at the last step.
    bool isCharacterOnGround() const { return vehicleInWorld && onGround; }
    // The normals of the walls the character touches, each pointing out of its wall.
    std::vector<btVector3> characterWallNormals() const;
    // A character below the fall limit goes back to where it was created, at rest.
    void putBackFallenCharacter();

    btDiscreteDynamicsWorld* getWorld() const { return world.get(); }
    btRaycastVehicle* getVehicle() const { return vehicle.get(); }
    btRigidBody* getCharacter() const { return character; }

private:
    btRigidBody* createBody(float mass, scene::ISceneObject* object, btCollisionShape* shape,
                            const btVector3& inertia);
    void dropCharacter();
    // At the placement, at rest.
    void placeCharacter(const btTransform& placement);
    void addWheels();
    // Whether a body can enter the broadphase with reserved handles still left after it.
    bool hasFreeHandle(int reserved) const;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btAxisSweep3> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    // Before the shapes, so that the trees mapped from cache files outlive them.
    std::vector<std::unique_ptr<TreeCache>> caches;

    std::vector<std::unique_ptr<btStridingMeshInterface>> meshes;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btMotionState>> motionStates;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::map<std::string, btRigidBody*> registry;

    std::unique_ptr<btVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRigidBody* character = nullptr;
    std::string characterName;
    bool vehicleInWorld = false;
    bool onGround = false;
    btTransform characterStart;
    float fallLimit;
    int maxBodies;
};

}  // namespace world
}  // namespace zelvanor
