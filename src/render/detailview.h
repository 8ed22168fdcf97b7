#pragma once

#include "math/vec3.h"

namespace zelvanor::render {

class DetailLevels;
class VertexData;

// What one pixel of a view covers, for choosing how simplified a distant object may be drawn:
// at distance d a perspective view of vertical angle fov spans 2·d·tan(fov/2) over its height.
class DetailView {
public:
    // A view that chooses the full triangles everywhere.
    DetailView() = default;
    DetailView(const math::Vec3& eye, float fovDegrees, float viewportHeight);

    // Pixels per world unit at the point of the box nearest the eye; infinite inside the box.
    float pixelsPerUnit(const math::Vec3& boxMin, const math::Vec3& boxMax) const;
    // The coarsest level whose error, in object units that are scale world units, covers at most
    // one pixel at the box; null for the full triangles.
    VertexData* choose(const DetailLevels& levels, const math::Vec3& boxMin,
                       const math::Vec3& boxMax, float scale) const;

private:
    math::Vec3 eye;
    // Pixels per world unit at unit distance; zero for a view without detail levels.
    float pixelsAtUnitDistance = 0.0f;
};

}  // namespace zelvanor::render
