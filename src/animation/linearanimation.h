#pragma once

#include "animation/ianimation.h"
#include "math/vec3.h"

namespace zelvanor {
namespace scene {
class ISceneObject;
}

namespace animation {

// Translates a scene object by delta over 10 000 ms of engine time, in relative steps so that
// whatever else moves the object (a loader, another animation) is kept.
class LinearAnimation : public IAnimation {
public:
    // The target is not owned and is not touched until the first update.
    LinearAnimation(scene::ISceneObject* target, math::Vec3 delta);

    void update(float elapsed) override;
    // Progress is not clamped, so the last update may carry the object slightly past delta.
    bool isFinished() override;

private:
    scene::ISceneObject* target;
    math::Vec3 start;
    math::Vec3 delta;
    math::Vec3 current;
    float progress;
};

}  // namespace animation
}  // namespace zelvanor
