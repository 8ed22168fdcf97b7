#pragma once

#include <array>

#include "math/mat4.h"
#include "math/vec3.h"

namespace zelvanor {
namespace render {

// Sun shadows by cascades: nested balls around the eye, each with its own orthographic depth map
// from the sun, side by side in one texture. Near balls are small, so close things get fine
// shadows and distant ones coarse shadows, at the same cost each. The maps do not depend on where
// the eye looks, and each moves over the town in steps of a few texel blocks, so a map stays
// valid while the eye turns or walks within its step.
struct ShadowCascades {
    static constexpr int kCount = 2;
    // Texels along each side of one cascade's map.
    static constexpr int kMapSize = 1024;
    // Beyond this distance from the eye nothing is shadowed; the last tenth fades out.
    static constexpr float kReach = 160.0f;
    // How far towards the sun beyond a cascade's ball things may stand and still cast into it.
    static constexpr float kCasterReach = 300.0f;
    // A cascade's map moves in steps of this share of its side.
    static constexpr int kStepsPerSide = 8;

    // World to the cascade's clip space (the depth pass's projection x view).
    std::array<math::Mat4, kCount> lightViewProjection;
    // World directions to the sun's axes, which all cascades share: their maps differ only in
    // scale and offset along them.
    math::Mat4 sunAxes;
    // The eye the cascades were fitted round.
    math::Vec3 eye;
    // Distance from the eye (not depth along the view) at which each cascade ends.
    std::array<float, kCount> ends{};
    float fadeStart = 0.0f;
};

// Fits the cascades around a camera at `eye` (in the world): the near and far planes of the
// camera's projection set their sizes. towardsSun points at the sun (need not be unit length).
ShadowCascades fitShadowCascades(const math::Mat4& projection, const math::Vec3& eye,
                                 const math::Vec3& towardsSun);

// World to the cascade's part of the shared depth texture: x and y in [0, 1] across the whole
// texture, z the depth to compare with.
math::Mat4 worldToShadowTexture(const ShadowCascades& cascades, int cascade);

// What a vertex and its fragments need to find their texel. eyeToSun takes a place in eye space
// of the view to its place along the sun's axes relative to the eye, so that place's length is
// its distance from the eye; from there each cascade's part of the depth texture is
// place * scale + offset.
struct ShadowLookup {
    math::Mat4 eyeToSun;
    std::array<math::Vec3, ShadowCascades::kCount> scale;
    std::array<math::Vec3, ShadowCascades::kCount> offset;
    // The cascades' ends, squared: compared with the place's squared length.
    std::array<float, ShadowCascades::kCount> endsSquared{};
    // How far the shadow has faded out at a place: its squared length x fadeScale + fadeOffset,
    // clamped to [0, 1].
    float fadeScale = 0.0f;
    float fadeOffset = 0.0f;
};

ShadowLookup shadowLookup(const ShadowCascades& cascades, const math::Mat4& view);

}  // namespace render
}  // namespace zelvanor
