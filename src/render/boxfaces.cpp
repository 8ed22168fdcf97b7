#include "render/boxfaces.h"

namespace zelvanor {
namespace render {

unsigned boxFacesSeenFrom(const math::Vec3& eye, const math::Vec3& lo, const math::Vec3& hi) {
    const float e[3] = {eye.x, eye.y, eye.z};
    const float low[3] = {lo.x, lo.y, lo.z};
    const float high[3] = {hi.x, hi.y, hi.z};
    unsigned faces = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (e[axis] < low[axis]) faces |= 1u << (2 * axis);
        if (e[axis] > high[axis]) faces |= 1u << (2 * axis + 1);
    }
    return faces ? faces : 0x3fu;
}

}  // namespace render
}  // namespace zelvanor
