/*
 * Moves the target by the difference between the offset reached now and the one reached at the
 * last update, until progress reaches 1.
 */
#include "animation/linearanimation.h"

#include "math/itransform.h"
#include "scene/isceneobject.h"

namespace zelvanor {
namespace animation {

namespace {
// Progress per millisecond: the whole displacement takes 10 seconds.
constexpr float kProgressRate = 0.0001f;
}  // namespace

LinearAnimation::LinearAnimation(scene::ISceneObject* target, math::Vec3 delta)
    : target(target), start(), delta(delta), current(), progress(0.0f) {}

void LinearAnimation::update(float elapsed) {
    if (isFinished()) return;
    progress += elapsed * kProgressRate;
    math::Vec3 position = start;
    position += math::Vec3(delta).scale(progress);
    // With delta.x = 10, an update of 100 ms adds 0.01 to progress and moves the target by 0.1.
    math::Vec3 step = position;
    step -= current;
    current = position;
    target->getTransform()->translate(step);
}

bool LinearAnimation::isFinished() {
    return progress >= 1.0f;
}

}  // namespace animation
}  // namespace zelvanor
