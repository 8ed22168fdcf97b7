#include "render/shadowcascades.h"

#include <algorithm>
#include <cmath>

namespace zelvanor {
namespace render {
namespace {

using math::Mat4;
using math::Vec3;

// Between logarithmic splits (even detail per distance) and even ones (even slice lengths).
constexpr float kLogarithmicShare = 0.8f;
// Keeps the slice off the map's edge, where filtering would read the neighbouring cascade.
constexpr float kEdgeMargin = 1.03f;

// The slice's corners at eye distance `distance`, in world space.
void addSliceCorners(const Mat4& inverseProjection, const Mat4& inverseView, float distance,
                     std::array<Vec3, 8>& corners, int first) {
    int i = first;
    for (float y : {-1.0f, 1.0f}) {
        for (float x : {-1.0f, 1.0f}) {
            Vec3 nearCorner(x, y, -1.0f);
            inverseProjection.transformPoint(nearCorner);
            // Along the ray through the near corner to the wanted depth.
            Vec3 corner = nearCorner.scale(distance / -nearCorner.z);
            inverseView.transformPoint(corner);
            corners[i++] = corner;
        }
    }
}

float splitDistance(float nearest, float farthest, int index) {
    const float share = static_cast<float>(index) / ShadowCascades::kCount;
    const float logarithmic = nearest * std::pow(farthest / nearest, share);
    const float even = nearest + (farthest - nearest) * share;
    return kLogarithmicShare * logarithmic + (1.0f - kLogarithmicShare) * even;
}

// Rotation into the sun's view: it looks along -towardsSun, down its own -z.
Mat4 sunRotation(const Vec3& towardsSun) {
    const Vec3 back = towardsSun.normalized();
    const Vec3 forward = Vec3(back).scale(-1.0f);
    const Vec3 upright = std::fabs(back.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 right = forward.cross(upright).normalized();
    const Vec3 up = right.cross(forward);
    Mat4 rotation;
    const Vec3 rows[3] = {right, up, back};
    for (int row = 0; row < 3; ++row) {
        rotation.set(0, row, rows[row].x);
        rotation.set(1, row, rows[row].y);
        rotation.set(2, row, rows[row].z);
    }
    return rotation;
}

Mat4 orthographic(float left, float right, float bottom, float top, float nearest, float farthest) {
    Mat4 ortho;
    ortho.set(0, 0, 2.0f / (right - left));
    ortho.set(1, 1, 2.0f / (top - bottom));
    ortho.set(2, 2, -2.0f / (farthest - nearest));
    ortho.set(3, 0, -(right + left) / (right - left));
    ortho.set(3, 1, -(top + bottom) / (top - bottom));
    ortho.set(3, 2, -(farthest + nearest) / (farthest - nearest));
    return ortho;
}

// A square around the slice's bounding sphere: its size does not change as the view turns, and
// its centre moves in whole texels, so shadow edges stand still instead of crawling.
Mat4 fitSlice(const std::array<Vec3, 8>& corners, const Mat4& rotation) {
    Vec3 centre(0, 0, 0);
    for (const Vec3& corner : corners) centre.add(corner);
    centre.scale(1.0f / corners.size());
    float radius = 0.0f;
    for (const Vec3& corner : corners) {
        radius = std::max(radius, corner.distance(centre));
    }
    radius = std::ceil(radius * kEdgeMargin * 16.0f) / 16.0f;
    rotation.transformPoint(centre);
    const float texel = 2.0f * radius / ShadowCascades::kMapSize;
    const float x = std::floor(centre.x / texel) * texel;
    const float y = std::floor(centre.y / texel) * texel;
    const float depth = -centre.z;
    Mat4 fitted = orthographic(x - radius, x + radius, y - radius, y + radius,
                               depth - radius - ShadowCascades::kCasterReach, depth + radius);
    return fitted.multiply(rotation);
}

}  // namespace

ShadowCascades fitShadowCascades(const Mat4& projection, const Mat4& view, const Vec3& towardsSun) {
    ShadowCascades cascades;
    Mat4 inverseProjection(projection);
    inverseProjection.invert();
    Mat4 inverseView(view);
    inverseView.invert();
    Vec3 nearCorner(0.0f, 0.0f, -1.0f);
    inverseProjection.transformPoint(nearCorner);
    Vec3 farCorner(0.0f, 0.0f, 1.0f);
    inverseProjection.transformPoint(farCorner);
    const float nearest = std::max(-nearCorner.z, 0.01f);
    const float farthest = std::max(std::min(-farCorner.z, ShadowCascades::kReach), nearest * 2);
    const Mat4 rotation = sunRotation(towardsSun);
    float start = nearest;
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        const float end = splitDistance(nearest, farthest, i + 1);
        std::array<Vec3, 8> corners;
        addSliceCorners(inverseProjection, inverseView, start, corners, 0);
        addSliceCorners(inverseProjection, inverseView, end, corners, 4);
        cascades.lightViewProjection[i] = fitSlice(corners, rotation);
        cascades.ends[i] = end;
        start = end;
    }
    cascades.fadeStart = 0.9f * farthest;
    return cascades;
}

Mat4 eyeToShadowTexture(const ShadowCascades& cascades, int cascade, const Mat4& view) {
    // Clip space [-1, 1] to the cascade's strip of the texture and depth to [0, 1].
    Mat4 atlas;
    const float strip = 1.0f / ShadowCascades::kCount;
    atlas.set(0, 0, 0.5f * strip);
    atlas.set(3, 0, (0.5f + cascade) * strip);
    atlas.set(1, 1, 0.5f);
    atlas.set(3, 1, 0.5f);
    atlas.set(2, 2, 0.5f);
    atlas.set(3, 2, 0.5f);
    Mat4 eyeToWorld(view);
    eyeToWorld.invert();
    return atlas.multiply(cascades.lightViewProjection[cascade]).multiply(eyeToWorld);
}

}  // namespace render
}  // namespace zelvanor
