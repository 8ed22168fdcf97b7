/*
 * Picks the coarsest simplified copy whose error covers at most one pixel on screen. The
 * constructor turns the field of view and viewport height into pixels per unit at distance 1, and
 * choose divides that by the distance from the eye to the box.
 */
#include "render/detailview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "math/mathutil.h"
#include "render/detaillevels.h"

namespace zelvanor::render {
namespace {

// Distance from value to the range, 0 within it: for 2 to 5, 1 gives 1 and 7 gives 2.
float outside(float value, float low, float high) {
    return std::max({low - value, 0.0f, value - high});
}

}  // namespace

DetailView::DetailView(const math::Vec3& eye, float fovDegrees, float viewportHeight) : eye(eye) {
    const float halfSpan = std::tan(math::degreesToRadians(fovDegrees * 0.5f));
    if (halfSpan > 0.0f && viewportHeight > 0.0f) {
        // A 90 degree view 1000 pixels high gives 500, so at distance 50 a unit covers 10 pixels
        // and an error up to 0.1 passes.
        pixelsAtUnitDistance = viewportHeight / (2.0f * halfSpan);
    }
}

float DetailView::pixelsPerUnit(const math::Vec3& boxMin, const math::Vec3& boxMax) const {
    const math::Vec3 away(outside(eye.x, boxMin.x, boxMax.x), outside(eye.y, boxMin.y, boxMax.y),
                          outside(eye.z, boxMin.z, boxMax.z));
    const float distance = away.length();
    if (distance <= 0.0f) return std::numeric_limits<float>::infinity();
    return pixelsAtUnitDistance / distance;
}

VertexData* DetailView::choose(const DetailLevels& levels, const math::Vec3& boxMin,
                               const math::Vec3& boxMax, float scale) const {
    if (pixelsAtUnitDistance <= 0.0f) return nullptr;
    const float pixels = pixelsPerUnit(boxMin, boxMax) * scale;
    VertexData* chosen = nullptr;
    // Stopping at the first failure relies on errors ascending.
    for (const DetailLevels::Level& level : levels.getLevels()) {
        // Inside the box (infinite pixels) even an exact copy is passed over: 0 · ∞ is no number.
        if (!(level.error * pixels <= 1.0f)) break;
        chosen = level.indices.get();
    }
    return chosen;
}

}  // namespace zelvanor::render
