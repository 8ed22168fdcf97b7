#pragma once

#include "math/vec3.h"

namespace zelvanor {
namespace render {

// The faces of the box [lo, hi] an eye outside it sees, as bits: face 2 * axis + side lies at the
// box's low (0) or high (1) end of that axis. They cover the box's outline once, and those turned
// away lie behind them. An eye inside sees every face from within.
unsigned boxFacesSeenFrom(const math::Vec3& eye, const math::Vec3& lo, const math::Vec3& hi);

}  // namespace render
}  // namespace zelvanor
