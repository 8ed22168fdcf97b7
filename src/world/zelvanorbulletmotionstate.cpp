/*
 * Copies a placement between Bullet and a scene object's matrix, using the column-by-column OpenGL
 * layout both ways so that nothing needs transposing.
 */
#include "world/zelvanorbulletmotionstate.h"

#include <LinearMath/btTransform.h>

#include "math/itransform.h"
#include "math/mat4.h"
#include "scene/isceneobject.h"

namespace zelvanor {
namespace world {

ZelvanorBulletMotionState::ZelvanorBulletMotionState(scene::ISceneObject* object)
    : object(object) {}

void ZelvanorBulletMotionState::getWorldTransform(btTransform& worldTrans) const {
    // The transform is looked up on every call, so a replaced one is followed.
    worldTrans.setFromOpenGLMatrix(object->getTransform()->getMatrix()->data());
}

void ZelvanorBulletMotionState::setWorldTransform(const btTransform& worldTrans) {
    worldTrans.getOpenGLMatrix(object->getTransform()->getMatrix()->data());
}

}  // namespace world
}  // namespace zelvanor
