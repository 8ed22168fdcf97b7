#pragma once

#include <map>
#include <utility>

#include "engine/edition.h"
#include "math/vec3.h"

namespace zelvanor {

// Where a map spot puts the viewer: the eye's position and the heading it looks along, level.
// The heading is in degrees about the vertical: 0 looks along +z, 90 along +x.
struct Viewpoint {
    math::Vec3 position;
    float heading = 0.0f;

    // The unit direction of the heading, level.
    math::Vec3 direction() const;
};

// Spots on the overlay map, keyed by (x, y) pixels (x from the menu panel's left edge, y from the
// window's top). Ordered by x, then y.
using ViewpointTable = std::map<std::pair<int, int>, Viewpoint>;

ViewpointTable viewpointTableOf(Edition edition);

}  // namespace zelvanor
