#pragma once

#include <LinearMath/btMotionState.h>

namespace zelvanor {
namespace scene {
class ISceneObject;
}

namespace world {

// Ties a physics body to the transform of a scene object: the body starts from the object's
// matrix, and every step the simulation writes the body's placement back into that matrix.
class ZelvanorBulletMotionState : public btMotionState {
public:
    // The object is not owned.
    explicit ZelvanorBulletMotionState(scene::ISceneObject* object);

    void getWorldTransform(btTransform& worldTrans) const override;
    // Overwrites all 16 elements of the object's matrix.
    void setWorldTransform(const btTransform& worldTrans) override;

private:
    scene::ISceneObject* object;
};

}  // namespace world
}  // namespace zelvanor
