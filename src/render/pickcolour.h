#pragma once

#include "math/vec3.h"

namespace zelvanor {
namespace render {

// Colours that tell picked objects apart. The first 25 objects get red 10, 20, ... 250 with no
// green or blue; later ones also step green and then blue in tens, so every object up to
// kPickCapacity has a colour of its own and none of them has red 0.
constexpr int kPickRedSteps = 25;
constexpr int kPickOtherSteps = 26;
constexpr int kPickCapacity = kPickRedSteps * kPickOtherSteps * kPickOtherSteps;

// Channel values 0..255 of object index (0 <= index < kPickCapacity).
math::Vec3 pickColourOf(int index);
// The index whose colour is exactly rgb (channel values 0..255); -1 for any other colour.
int pickIndexOf(const math::Vec3& rgb);

}  // namespace render
}  // namespace zelvanor
