#pragma once

#include <string>
#include <vector>

#include "math/vec3.h"

namespace zelvanor {
namespace scene {
class IScene;
class ISceneObject;
}  // namespace scene

namespace world {

// The physics world: static collision geometry from the scene, a movable water floor and the
// walking character that carries a scene object. Bodies are looked up by name.
class IWorld {
public:
    // One fixed simulation step; returns 0.
    virtual int update() = 0;
    // (Re)creates the simulation and the bodies of the scene's geometry.
    virtual void build() = 0;
    // Not owned; used by the next build. Forgets the source files of the scene before.
    virtual void setScene(scene::IScene* scene) = 0;
    // The scene objects read from the data file at path: the next build may keep what it derives
    // from them in a cache file beside it.
    virtual void addSourceFile(const std::string& path,
                               const std::vector<scene::ISceneObject*>& objects) = 0;
    // An object cut into pieces after its file was read: the pieces take its place among the
    // file's objects (the whole is about to be deleted).
    virtual void replaceSourceObject(scene::ISceneObject* whole,
                                     const std::vector<scene::ISceneObject*>& pieces) = 0;
    virtual void addCharacter(float mass, scene::ISceneObject* object, std::string name,
                              math::Vec3 dimensions) = 0;
    virtual void setKinematic(std::string name) = 0;
    virtual void toggleKinematic(std::string name) = 0;
    // Takes the body out of the simulation; it stays known by name.
    virtual void removeBody(std::string name) = 0;
    // Puts the body back at its scene object's current placement; the character arrives at rest.
    virtual void addBody(std::string name) = 0;
    virtual void setControls(std::string name, float engineForce, float brake, float steering) = 0;
    virtual void applyImpulse(std::string name, math::Vec3 impulse) = 0;
    // Whether the named character stands on something: false while it is in the air or out of
    // the world.
    virtual bool isOnGround(std::string name) = 0;
    virtual ~IWorld() = default;
};

}  // namespace world
}  // namespace zelvanor
