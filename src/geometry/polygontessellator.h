#pragma once

#include <cstdint>
#include <vector>

#include "math/vec3.h"

namespace zelvanor::geometry {

// Splits polygons into triangles, concave ones and ones with holes included, with GLU's
// tessellator: plain geometry, no OpenGL context involved. Triangles keep the outline's winding.
class PolygonTessellator {
public:
    struct Corner {
        math::Vec3 position;
        std::uint32_t id;
    };
    // The outline first, then its holes; holes may wind either way.
    using Contours = std::vector<std::vector<Corner>>;

    PolygonTessellator();
    ~PolygonTessellator();
    PolygonTessellator(const PolygonTessellator&) = delete;
    PolygonTessellator& operator=(const PolygonTessellator&) = delete;

    // Appends the triangles as corner ids, three per triangle. Where edges cross, the new corner
    // takes the id of the nearest original one. False, appending nothing, when GLU refuses the
    // polygon.
    bool tessellate(const Contours& contours, std::vector<std::uint32_t>& triangles);

    // What GLU's callbacks see; defined beside them.
    struct State;

private:
    State* state;
};

}  // namespace zelvanor::geometry
