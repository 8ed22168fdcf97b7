/*
 * Checks how held keys become movement. WalkKeys turns key codes into forward, sideways and
 * turning values, walkDrive turns the first two and a yaw into a wheel heading and force, and
 * turnAngle and MouseLook deal in the view's angles. Two tables feed the parameterised tests and
 * plain tests take the edge cases. All angles share one convention: yaw 0 looks along positive z,
 * and a growing yaw turns to the left.
 */
#include "walkkeys.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls.h"
#include "support/case_name.h"

namespace orvant {
namespace {

constexpr float kPi = 3.14159265f;

// The name ends up in the test's name, so it must be unique within the table and hold just
// letters, digits and underscores.
struct HeldCase {
    std::string name;
    std::vector<int> keys;
    int forward;
    int sideways;
    int turning;
};

class WalkKeysTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(WalkKeysTest, HeldKeysGiveTheirMovement) {
    const HeldCase& c = GetParam();
    WalkKeys keys;
    // A repeated press still counts as taken, so the three presses of W in RepeatedPress each
    // return true while forward stays 1.
    for (int key : c.keys) EXPECT_TRUE(keys.press(key)) << key;
    EXPECT_EQ(keys.forward(), c.forward);
    EXPECT_EQ(keys.sideways(), c.sideways);
    EXPECT_EQ(keys.turning(), c.turning);
    keys.releaseAll();
    EXPECT_FALSE(keys.isMoving());
    EXPECT_EQ(keys.turning(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WalkKeysTest,
    ::testing::Values(HeldCase{"UpArrow", {WXK_UP}, 1, 0, 0}, HeldCase{"W", {'W'}, 1, 0, 0},
                      HeldCase{"S", {'S'}, -1, 0, 0}, HeldCase{"DownArrow", {WXK_DOWN}, -1, 0, 0},
                      HeldCase{"A", {'A'}, 0, -1, 0}, HeldCase{"D", {'D'}, 0, 1, 0},
                      HeldCase{"LeftArrow", {WXK_LEFT}, 0, 0, -1},
                      HeldCase{"RightArrow", {WXK_RIGHT}, 0, 0, 1},
                      HeldCase{"WAndD", {'W', 'D'}, 1, 1, 0},
                      HeldCase{"UpAndDownCancel", {WXK_UP, 'S'}, 0, 0, 0},
                      HeldCase{"RepeatedPress", {'W', 'W', 'W'}, 1, 0, 0}),
    orvant::test::CaseName());

// A refused key returns false from both press and release. Releasing W must leave A held, so
// sideways stays at -1 while forward drops to 0.
TEST(WalkKeysTest, OtherKeysAreNotTakenAndReleaseEndsOneKey) {
    WalkKeys keys;
    EXPECT_FALSE(keys.press(WXK_SPACE));
    EXPECT_FALSE(keys.press('Y'));
    keys.press('W');
    keys.press('A');
    EXPECT_TRUE(keys.release('W'));
    EXPECT_EQ(keys.forward(), 0);
    EXPECT_EQ(keys.sideways(), -1);
    EXPECT_FALSE(keys.release(WXK_F1));
}

// The argument is in milliseconds: 1000 gives a quarter turn, 250 a quarter of that.
TEST(TurnAngleTest, AQuarterTurnASecondOfEngineTime) {
    EXPECT_NEAR(turnAngle(1000.0), kPi / 2.0f, 1e-5f);
    EXPECT_NEAR(turnAngle(250.0), kPi / 8.0f, 1e-5f);
    EXPECT_EQ(turnAngle(0.0), 0.0f);
}

struct DriveCase {
    std::string name;
    int forward;
    int sideways;
    // Where the walker goes, relative to the view: 0 ahead, positive to the left.
    float towards;
};

class WalkDriveTest : public ::testing::TestWithParam<DriveCase> {};

// The wheels move the walker along their heading with a negative force, against it with a
// positive one; whichever way, the same force.
TEST_P(WalkDriveTest, DrivesTheWalkerWhereTheKeysPoint) {
    const DriveCase& c = GetParam();
    const float yaw = 0.7f;
    const WalkDrive drive = walkDrive(c.forward, c.sideways, yaw);
    // The strength is the same for diagonals, so two keys held together do not push harder than
    // one.
    EXPECT_EQ(std::fabs(drive.force), 300.0f);
    const float moving = drive.force < 0.0f ? drive.heading : drive.heading + kPi;
    const float expected = yaw + c.towards;
    // Sine and cosine are compared instead of the angles, since two headings a full turn apart are
    // the same direction.
    EXPECT_NEAR(std::sin(moving), std::sin(expected), 1e-5f);
    EXPECT_NEAR(std::cos(moving), std::cos(expected), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Drives, WalkDriveTest,
                         ::testing::Values(DriveCase{"Ahead", 1, 0, 0.0f},
                                           DriveCase{"Back", -1, 0, kPi},
                                           DriveCase{"Right", 0, 1, -kPi / 2.0f},
                                           DriveCase{"Left", 0, -1, kPi / 2.0f},
                                           DriveCase{"AheadRight", 1, 1, -kPi / 4.0f},
                                           DriveCase{"BackLeft", -1, -1, 3.0f * kPi / 4.0f}),
                         orvant::test::CaseName());

TEST(WalkDriveTest, NoKeysNoForce) {
    EXPECT_EQ(walkDrive(0, 0, 1.0f).force, 0.0f);
}

// The view looks along yaw as MouseLook gives it; its right is where D steps.
TEST(WalkDriveTest, RightIsRightOfTheView) {
    // The heading is read here without looking at the force's sign, so D must drive with the
    // heading itself pointing right.
    MouseLook look;
    look.yaw = 0.3f;
    float x, y, z;
    look.direction(x, y, z);
    const WalkDrive drive = walkDrive(0, 1, look.yaw);
    const float rx = std::sin(drive.heading), rz = std::cos(drive.heading);
    // Looking along (x, z) with y up, the right hand is (-z, x).
    EXPECT_NEAR(rx, -z, 1e-5f);
    EXPECT_NEAR(rz, x, 1e-5f);
}

TEST(MouseLookTest, FacingADirectionTakesItsAngles) {
    MouseLook look;
    look.face(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(look.yaw, kPi / 2.0f, 1e-6f);
    EXPECT_EQ(look.pitch, 0.0f);
    float x, y, z;
    // A drag by nothing must keep the angles that face has set.
    look.drag(0, 0);
    look.direction(x, y, z);
    EXPECT_NEAR(x, 1.0f, 1e-6f);
    EXPECT_NEAR(z, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace orvant
