#pragma once

#include <map>
#include <utility>

#include "engine/edition.h"
#include "math/vec3.h"

namespace zelvanor {

// Spots on the overlay map, keyed by (x, y) pixels (x from the menu panel's left edge, y from the
// window's top), each giving the position the viewer is moved to. Ordered by x, then y.
using ViewpointTable = std::map<std::pair<int, int>, math::Vec3>;

ViewpointTable viewpointTableOf(Edition edition);

}  // namespace zelvanor
