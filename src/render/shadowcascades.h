#pragma once

#include <array>

#include "math/mat4.h"
#include "math/vec3.h"

namespace zelvanor {
namespace render {

// Sun shadows by cascades: the view is cut by distance into slices, and each slice gets its own
// orthographic depth map from the sun, side by side in one texture. Near slices are small, so
// close things get fine shadows and distant ones coarse shadows, at the same cost each.
struct ShadowCascades {
    static constexpr int kCount = 3;
    // Texels along each side of one cascade's map.
    static constexpr int kMapSize = 1024;
    // Beyond this eye distance nothing is shadowed; the last tenth fades out.
    static constexpr float kReach = 160.0f;
    // How far towards the sun beyond a slice things may stand and still cast into it.
    static constexpr float kCasterReach = 300.0f;

    // World to the cascade's clip space (the depth pass's projection x view).
    std::array<math::Mat4, kCount> lightViewProjection;
    // Eye distance at which each cascade ends.
    std::array<float, kCount> ends{};
    float fadeStart = 0.0f;
};

// Fits the cascades to a camera's view. projection and view are the camera's; towardsSun points
// at the sun (need not be unit length).
ShadowCascades fitShadowCascades(const math::Mat4& projection, const math::Mat4& view,
                                 const math::Vec3& towardsSun);

// Eye space of the given view to the cascade's part of the shared depth texture: x and y in
// [0, 1] across the whole texture, z the depth to compare with.
math::Mat4 eyeToShadowTexture(const ShadowCascades& cascades, int cascade, const math::Mat4& view);

}  // namespace render
}  // namespace zelvanor
