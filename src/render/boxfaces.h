#pragma once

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

}  // namespace render
}  // namespace zelvanor
