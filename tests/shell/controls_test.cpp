#include "controls.h"

#include <gtest/gtest.h>

namespace orvant {
namespace {

TEST(MouseLookTest, StartsLookingAlmostAlongMinusZ) {
    MouseLook look;
    float x, y, z;
    look.direction(x, y, z);
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_NEAR(z, -1.0f, 1e-6f);
}

TEST(MouseLookTest, DragRightTurnsTheHeadingFromTheAnchoredAngles) {
    MouseLook look;
    look.anchor();
    look.drag(100, 0);
    look.anchor();
    look.drag(100, 0);
    EXPECT_NEAR(look.yaw, 3.1415f - 2.0f, 1e-5f);
    EXPECT_EQ(look.pitch, 0.0f);
}

struct PitchDrag {
    int dy;
    float pitch;
};

class MouseLookPitchTest : public ::testing::TestWithParam<PitchDrag> {};

TEST_P(MouseLookPitchTest, PitchFollowsVerticalDragUpToTheLimit) {
    MouseLook look;
    look.drag(0, GetParam().dy);
    EXPECT_FLOAT_EQ(look.pitch, GetParam().pitch);
    float x, y, z;
    look.direction(x, y, z);
    EXPECT_NEAR(x * x + y * y + z * z, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Drags, MouseLookPitchTest,
                         ::testing::Values(PitchDrag{-50, 0.5f}, PitchDrag{50, -0.5f},
                                           PitchDrag{-1000, 1.5f}, PitchDrag{1000, -1.5f}));

TEST(FlyStepTest, ShiftWinsOverCtrl) {
    EXPECT_EQ(flyStep(false, false), 0.05f);
    EXPECT_EQ(flyStep(true, false), 0.5f);
    EXPECT_EQ(flyStep(false, true), 5.0f);
    EXPECT_EQ(flyStep(true, true), 0.5f);
}

TEST(FloodMoveTest, MarkerRaisesTheWaterToItsHeightAndASecondClickLowersIt) {
    float normal = 4.228f;
    FloodMove up = floodMoveFor(1, 9.0f, normal, 0);
    EXPECT_FLOAT_EQ(up.dy, 9.0f - normal);
    EXPECT_EQ(up.level, 1);
    FloodMove down = floodMoveFor(1, 9.0f, 9.0f, up.level);
    EXPECT_FLOAT_EQ(down.dy, -(9.0f - normal));
    EXPECT_EQ(down.level, 0);
}

TEST(FloodMoveTest, OtherMarkerMovesStraightFromOneLevelToTheOther) {
    FloodMove move = floodMoveFor(2, 12.0f, 9.0f, 1);
    EXPECT_FLOAT_EQ(move.dy, 3.0f);
    EXPECT_EQ(move.level, 2);
}

TEST(ClickTest, MovesUnderTenPixelsOnBothAxesAreClicks) {
    EXPECT_TRUE(isClick(100, 100, 109, 91));
    EXPECT_FALSE(isClick(100, 100, 110, 100));
    EXPECT_FALSE(isClick(100, 100, 100, 88));
}

TEST(WaterFloorTest, ReturnsOnlyWhenTheEyeIsMoreThanClearanceAbove) {
    EXPECT_TRUE(waterFloorMayReturn(4.0f, 5.76f));
    EXPECT_FALSE(waterFloorMayReturn(4.0f, 5.75f));
    EXPECT_FALSE(waterFloorMayReturn(4.0f, 3.0f));
}

}  // namespace
}  // namespace orvant
