/*
 * Checks the viewer's input rules as plain values, without a window: mouse look, flying step,
 * flood level, click against drag, water floor and jump state. Each test makes its own small
 * object or calls a free function, so no state passes between them. Angles are in radians, and a
 * drag turns 0.01 of one per pixel at sensitivity 1.
 */
#include "controls.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/case_name.h"

namespace orvant {
namespace {

// The starting yaw is 3.1415, about 0.00009 short of pi, so x needs the wider tolerance.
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

// Here yaw is the amount taken off the starting heading, while pitch is the final angle.
struct SettingsDrag {
    const char* name;
    ViewerSettings settings;
    float yaw;
    float pitch;
};

class MouseLookSettingsTest : public ::testing::TestWithParam<SettingsDrag> {};

// A drag of 20 pixels right and 30 up under each setting.
TEST_P(MouseLookSettingsTest, SensitivityScalesTheTurnAndInvertFlipsThePitch) {
    MouseLook look;
    look.anchor();
    // Window y grows downwards, so -30 is a drag up and gives a pitch of +0.3 by default.
    look.drag(20, -30, GetParam().settings);
    EXPECT_NEAR(look.yaw, 3.1415f - GetParam().yaw, 1e-5f);
    EXPECT_NEAR(look.pitch, GetParam().pitch, 1e-5f);
}

// At sensitivity 2, 20 pixels turn 20 * 0.01 * 2 = 0.4; inverting changes the sign of the pitch
// and leaves the yaw alone.
INSTANTIATE_TEST_SUITE_P(
    Settings, MouseLookSettingsTest,
    ::testing::Values(SettingsDrag{"Default", ViewerSettings{}, 0.2f, 0.3f},
                      SettingsDrag{"TwiceAsSensitive", ViewerSettings{2.0f, false}, 0.4f, 0.6f},
                      SettingsDrag{"HalfAsSensitive", ViewerSettings{0.5f, false}, 0.1f, 0.15f},
                      SettingsDrag{"InvertedY", ViewerSettings{1.0f, true}, 0.2f, -0.3f}),
    orvant::test::CaseName());

struct PitchDrag {
    const char* name;
    int dy;
    float pitch;
};

class MouseLookPitchTest : public ::testing::TestWithParam<PitchDrag> {};

// 1000 pixels would give 10 radians; the pitch stops at 1.5, just short of straight up or down at
// about 1.571.
TEST_P(MouseLookPitchTest, PitchFollowsVerticalDragUpToTheLimit) {
    MouseLook look;
    look.drag(0, GetParam().dy);
    EXPECT_FLOAT_EQ(look.pitch, GetParam().pitch);
    float x, y, z;
    look.direction(x, y, z);
    EXPECT_NEAR(x * x + y * y + z * z, 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Drags, MouseLookPitchTest,
                         ::testing::Values(PitchDrag{"Up", -50, 0.5f}, PitchDrag{"Down", 50, -0.5f},
                                           PitchDrag{"FarUpStopsAtTheLimit", -1000, 1.5f},
                                           PitchDrag{"FarDownStopsAtTheLimit", 1000, -1.5f}),
                         orvant::test::CaseName());

TEST(FlyStepTest, ShiftWinsOverCtrl) {
    EXPECT_EQ(flyStep(false, false), 0.05f);
    EXPECT_EQ(flyStep(true, false), 0.5f);
    EXPECT_EQ(flyStep(false, true), 5.0f);
    EXPECT_EQ(flyStep(true, true), 0.5f);
}

// The second call is given the present height and level but not the normal height, so floodMoveFor
// has to know 4.228 itself to return -4.772.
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

// Nine pixels off on both axes is still a click; ten on a single axis is already a drag.
TEST(ClickTest, MovesUnderTenPixelsOnBothAxesAreClicks) {
    EXPECT_TRUE(isClick(100, 100, 109, 91));
    EXPECT_FALSE(isClick(100, 100, 110, 100));
    EXPECT_FALSE(isClick(100, 100, 100, 88));
}

// With the water at 4.0, an eye 1.76 above it passes and one exactly 1.75 above does not.
TEST(WaterFloorTest, ReturnsOnlyWhenTheEyeIsMoreThanClearanceAbove) {
    EXPECT_TRUE(waterFloorMayReturn(4.0f, 5.76f));
    EXPECT_FALSE(waterFloorMayReturn(4.0f, 5.75f));
    EXPECT_FALSE(waterFloorMayReturn(4.0f, 3.0f));
}

struct JumpCase {
    const char* name;
    std::vector<bool> onGround;  // one frame each, 100 ms apart
    bool jumpingAfter;
};

class JumpStateTest : public ::testing::TestWithParam<JumpCase> {};

// Ground contact just after the start does not end a jump, since the walker has not left yet. It
// ends on contact after a frame in the air, or when five grounded frames reach 500 ms.
TEST_P(JumpStateTest, AJumpEndsWhenTheWalkerIsBackOnTheGround) {
    JumpState jump;
    jump.start(0.0);
    double now = 0.0;
    for (bool ground : GetParam().onGround) jump.observe(ground, now += 100.0);
    EXPECT_EQ(jump.isJumping(), GetParam().jumpingAfter);
}

INSTANTIATE_TEST_SUITE_P(Frames, JumpStateTest,
                         ::testing::Values(JumpCase{"StillOnTheGroundJustAfterSpace", {true}, true},
                                           JumpCase{"InTheAir", {true, false, false}, true},
                                           JumpCase{"Landed", {true, false, false, true}, false},
                                           JumpCase{"NeverLeftTheGroundForHalfASecond",
                                                    {true, true, true, true, true},
                                                    false}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) {
                             return info.param.name;
                         });

// Being in the air without a start, as in a fall, is not a jump.
TEST(JumpStateTest, NoJumpBeforeSpace) {
    JumpState jump;
    jump.observe(false, 0.0);
    EXPECT_FALSE(jump.isJumping());
}

}  // namespace
}  // namespace orvant
