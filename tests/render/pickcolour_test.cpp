/*
 * Checks the mapping from an object's index to its pick colour and back, and that colours outside
 * the scheme read as -1.
 */
#include "render/pickcolour.h"

#include <gtest/gtest.h>

namespace {

using zelvanor::math::Vec3;
using zelvanor::render::kPickCapacity;
using zelvanor::render::pickColourOf;
using zelvanor::render::pickIndexOf;

TEST(PickColourTest, FirstTwentyFiveObjectsStepRedOnly) {
    for (int i = 0; i < 25; ++i) {
        Vec3 colour = pickColourOf(i);
        // Index 0 starts at 10, which leaves black free to mean no object; index 24 gives 250, the
        // last step of ten that fits in a byte.
        EXPECT_EQ(10.0f + 10.0f * i, colour.x);
        EXPECT_EQ(0.0f, colour.y);
        EXPECT_EQ(0.0f, colour.z);
    }
}

TEST(PickColourTest, EveryIndexUpToTheCapacityReadsBackAsItself) {
    for (int i = 0; i < kPickCapacity; ++i) {
        Vec3 colour = pickColourOf(i);
        ASSERT_LE(colour.x, 255.0f);
        ASSERT_LE(colour.y, 255.0f);
        ASSERT_LE(colour.z, 255.0f);
        ASSERT_EQ(i, pickIndexOf(colour)) << i;
    }
}

TEST(PickColourTest, ColoursNoObjectHasReadAsNone) {
    // 128 and 5 fall between the steps of ten, and 260 is on a step but past a byte's range.
    const Vec3 others[] = {{0, 0, 0},  {255, 255, 255}, {128, 0, 0}, {20, 5, 0},
                           {0, 10, 0}, {260, 0, 0},     {20, 0, 255}};
    for (const Vec3& colour : others) {
        EXPECT_EQ(-1, pickIndexOf(colour)) << colour.x << "," << colour.y << "," << colour.z;
    }
}

}  // namespace
