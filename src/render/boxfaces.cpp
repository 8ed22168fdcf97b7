#include "render/boxfaces.h"

namespace zelvanor {
namespace render {

const int kBoxFaceCorners[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                   {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

math::Vec3 boxCorner(const math::Vec3& lo, const math::Vec3& hi, int corner) {
    return math::Vec3((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                      (corner & 4) ? hi.z : lo.z);
}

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
