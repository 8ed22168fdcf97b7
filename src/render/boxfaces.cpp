/*
 * Works out how a box stands to an eye and a view: which faces the eye sees, where the corners
 * fall in clip space, and where the near plane slices the box. It all rests on one numbering, in
 * which each bit of a corner's number picks the low or high end of one axis, so the face table,
 * the corner array and the walk along the edges must change together.
 */
#include "render/boxfaces.h"

#include <algorithm>

namespace zelvanor {
namespace render {

// Neighbours in a row differ by one bit, so each step follows an edge of the box. Opposite faces
// turn the same way, so the order does not tell front from back.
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
    // An eye outside sets one to three bits. The strict comparisons set none for an eye inside or
    // exactly on the surface, which then gets all six faces.
    return faces ? faces : 0x3fu;
}

void boxClipCorners(const math::Mat4& viewProjection, const math::Vec3& lo, const math::Vec3& hi,
                    ClipPoint (&corners)[8]) {
    const float* m = viewProjection.data();
    for (int i = 0; i < 8; ++i) {
        const math::Vec3 corner = boxCorner(lo, hi, i);
        const double px = corner.x, py = corner.y, pz = corner.z;
        corners[i] = ClipPoint{
            m[0] * px + m[4] * py + m[8] * pz + m[12], m[1] * px + m[5] * py + m[9] * pz + m[13],
            m[2] * px + m[6] * py + m[10] * pz + m[14], m[3] * px + m[7] * py + m[11] * pz + m[15]};
    }
}

bool nearPlaneCut(const math::Mat4& viewProjection, const math::Vec3& lo, const math::Vec3& hi,
                  NearCut& cut) {
    ClipPoint corners[8];
    boxClipCorners(viewProjection, lo, hi, corners);
    return nearPlaneCut(corners, cut);
}

bool nearPlaneCut(const ClipPoint (&corners)[8], NearCut& cut) {
    cut = NearCut();
    bool cuts = false;
    for (int corner = 0; corner < 8; ++corner) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Starting from the end without the bit visits each of the twelve edges once.
            if (corner & bit) continue;
            const ClipPoint& p = corners[corner];
            const ClipPoint& q = corners[corner | bit];
            // In front of the near plane where z >= -w.
            const double dp = p.z + p.w;
            const double dq = q.z + q.w;
            // Past this test the ends lie on opposite sides, so dp - dq is not zero: dp = 1 and dq
            // = -3 give t = 0.25.
            if ((dp >= 0.0) == (dq >= 0.0)) continue;
            cuts = true;
            const double t = dp / (dp - dq);
            const double w = p.w + t * (q.w - p.w);
            // Only a projection without perspective depth has the near plane through the eye.
            if (!(w > 0.0)) {
                cut = NearCut{-1e300, -1e300, 1e300, 1e300};
                return true;
            }
            const double x = (p.x + t * (q.x - p.x)) / w;
            const double y = (p.y + t * (q.y - p.y)) / w;
            cut.x0 = std::min(cut.x0, x);
            cut.y0 = std::min(cut.y0, y);
            cut.x1 = std::max(cut.x1, x);
            cut.y1 = std::max(cut.y1, y);
        }
    }
    return cuts;
}

}  // namespace render
}  // namespace zelvanor
