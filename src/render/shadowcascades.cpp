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

// Snaps a light-space coordinate to the middle of its grid step.
float snapped(float value, float step) {
    return (std::floor(value / step) + 0.5f) * step;
}

// A square around the ball of radius `reach` round the eye, its centre moved to the middle of the
// eye's grid cell. The square's half side h holds the ball from anywhere in the cell when
// h = reach + step / 2 with step = 2h / kStepsPerSide. Each step is a whole number of texels, so
// shadow edges stand still as the map moves instead of crawling.
Mat4 fitBall(const Vec3& eye, float reach, const Mat4& rotation) {
    constexpr float steps = ShadowCascades::kStepsPerSide;
    const float half = reach * steps / (steps - 1.0f);
    const float step = 2.0f * half / steps;
    Vec3 centre(eye);
    rotation.transformPoint(centre);
    const float x = snapped(centre.x, step);
    const float y = snapped(centre.y, step);
    const float depth = -snapped(centre.z, step);
    Mat4 fitted = orthographic(x - half, x + half, y - half, y + half,
                               depth - half - ShadowCascades::kCasterReach, depth + half);
    return fitted.multiply(rotation);
}

}  // namespace

ShadowCascades fitShadowCascades(const Mat4& projection, const Vec3& eye, const Vec3& towardsSun) {
    ShadowCascades cascades;
    Mat4 inverseProjection(projection);
    inverseProjection.invert();
    Vec3 nearCorner(0.0f, 0.0f, -1.0f);
    inverseProjection.transformPoint(nearCorner);
    Vec3 farCorner(0.0f, 0.0f, 1.0f);
    inverseProjection.transformPoint(farCorner);
    const float nearest = std::max(-nearCorner.z, 0.01f);
    const float farthest = std::max(std::min(-farCorner.z, ShadowCascades::kReach), nearest * 2);
    const Mat4 rotation = sunRotation(towardsSun);
    cascades.sunAxes = rotation;
    cascades.eye = eye;
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        cascades.ends[i] = splitDistance(nearest, farthest, i + 1);
        cascades.lightViewProjection[i] = fitBall(eye, cascades.ends[i], rotation);
    }
    cascades.fadeStart = 0.9f * farthest;
    return cascades;
}

Mat4 worldToShadowTexture(const ShadowCascades& cascades, int cascade) {
    // Clip space [-1, 1] to the cascade's strip of the texture and depth to [0, 1].
    Mat4 atlas;
    const float strip = 1.0f / ShadowCascades::kCount;
    atlas.set(0, 0, 0.5f * strip);
    atlas.set(3, 0, (0.5f + cascade) * strip);
    atlas.set(1, 1, 0.5f);
    atlas.set(3, 1, 0.5f);
    atlas.set(2, 2, 0.5f);
    atlas.set(3, 2, 0.5f);
    return atlas.multiply(cascades.lightViewProjection[cascade]);
}

ShadowLookup shadowLookup(const ShadowCascades& cascades, const Mat4& view) {
    ShadowLookup lookup;
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        lookup.endsSquared[i] = cascades.ends[i] * cascades.ends[i];
    }
    const float reach = lookup.endsSquared.back();
    const float fadeStart = cascades.fadeStart * cascades.fadeStart;
    lookup.fadeScale = 1.0f / (reach - fadeStart);
    lookup.fadeOffset = -fadeStart * lookup.fadeScale;
    Mat4 eyeToWorld(view);
    eyeToWorld.invert();
    lookup.eyeToSun = Mat4(cascades.sunAxes)
                          .multiply(Mat4::translation(Vec3(cascades.eye).scale(-1.0f)))
                          .multiply(eyeToWorld);
    Mat4 sunToWorld = Mat4::translation(cascades.eye);
    Mat4 back(cascades.sunAxes);
    sunToWorld.multiply(back.transpose());
    // The maps are orthographic along the sun's axes: scale and offset alone remain.
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        const Mat4 toTexture = worldToShadowTexture(cascades, i).multiply(sunToWorld);
        lookup.scale[i] = Vec3(toTexture.get(0, 0), toTexture.get(1, 1), toTexture.get(2, 2));
        lookup.offset[i] = Vec3(toTexture.get(3, 0), toTexture.get(3, 1), toTexture.get(3, 2));
    }
    return lookup;
}

}  // namespace render
}  // namespace zelvanor
