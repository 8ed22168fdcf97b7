#pragma once

#include "math/mat4.h"
#include "math/vec3.h"

namespace zelvanor {
namespace render {

// A box's corners numbered by their bits: 1 takes the high x, 2 the high y, 4 the high z.
math::Vec3 boxCorner(const math::Vec3& lo, const math::Vec3& hi, int corner);
// Face 2 * axis + side lies at the box's low (0) or high (1) end of that axis; its corners go
// round it in order.
extern const int kBoxFaceCorners[6][4];

// The faces of the box [lo, hi] an eye outside it sees, as bits, one per face
// numbered as above. They cover the box's outline once, and those turned
// away lie behind them. An eye inside sees every face from within.
unsigned boxFacesSeenFrom(const math::Vec3& eye, const math::Vec3& lo, const math::Vec3& hi);

// A point in clip space.
struct ClipPoint {
    double x, y, z, w;
};
// The box's corners, numbered as boxCorner numbers them, in the clip space of viewProjection.
void boxClipCorners(const math::Mat4& viewProjection, const math::Vec3& lo, const math::Vec3& hi,
                    ClipPoint (&corners)[8]);

// Where the near plane of viewProjection cuts the box [lo, hi], in normalised device x and y.
// What the box holds may lie just before the eye there, however much of the faces turned to
// the eye the near plane cuts away: a box cut within the view must count as showing.
struct NearCut {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    bool inView() const { return x0 < 1.0 && x1 > -1.0 && y0 < 1.0 && y1 > -1.0; }
};
// False when the near plane does not cut the box.
bool nearPlaneCut(const math::Mat4& viewProjection, const math::Vec3& lo, const math::Vec3& hi,
                  NearCut& cut);
// The same from the box's corners in clip space, as boxClipCorners gives them.
bool nearPlaneCut(const ClipPoint (&corners)[8], NearCut& cut);

}  // namespace render
}  // namespace zelvanor
