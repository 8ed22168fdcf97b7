#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/case_name.h"
#include "world/physicsscene.h"

namespace zelvanor {
namespace world {
namespace {

using math::Vec3;
using test::PhysicsScene;

constexpr float kForward = -300.0f;
constexpr int kSecond = 60;

// The walker on a wide floor, standing at the origin, then walking along a heading.
class WalkerObstaclesTest : public ::testing::Test {
protected:
    void SetUp() override { scene.addFloor("ground", 0.0f, -60.0f, 60.0f, -60.0f, 60.0f); }

    void walk(float heading, int steps) {
        scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
        scene.run(kSecond);
        scene.world.setControls("MainCamera", kForward, 0.0f, heading);
        scene.run(steps);
    }

    PhysicsScene scene;
};

// A wall 30 degrees off the walking direction turns the walker along it rather than stopping it.
TEST_F(WalkerObstaclesTest, WalkerSlidesAlongAWallAtAGlancingAngle) {
    const float along = 30.0f * 3.14159265f / 180.0f;
    const float length = 60.0f;
    scene.addPanel("wall", -2.0f, 3.0f, -2.0f + length * std::sin(along),
                   3.0f + length * std::cos(along), 0.0f, 4.0f);
    walk(0.0f, 5 * kSecond);
    Vec3 place = scene.position();
    // Along the wall: x grows as sin(30) of the way, the walker stays on its side of the wall.
    EXPECT_GT(place.x, 6.0f);
    EXPECT_GT(place.z, 3.0f + (place.x + 2.0f) / std::tan(along) - 2.0f);
}

struct CornerCase {
    std::string name;
    Vec3 low;
    Vec3 high;
    float heading;
};

class WalkerCornerTest : public WalkerObstaclesTest,
                         public ::testing::WithParamInterface<CornerCase> {};

// A building's corner that catches part of the walker's width turns it aside; it never wedges.
TEST_P(WalkerCornerTest, WalkerGetsRoundACornerItClips) {
    const CornerCase& c = GetParam();
    scene.addBox("house", c.low, c.high);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(kSecond);
    Vec3 start = scene.position();
    scene.world.setControls("MainCamera", kForward, 0.0f, c.heading);
    scene.run(5 * kSecond);
    Vec3 moved = scene.position().subtract(start);
    EXPECT_GT(moved.length(), 15.0f)
        << "stuck at " << scene.position().x << ", " << scene.position().z;
}

INSTANTIATE_TEST_SUITE_P(Corners, WalkerCornerTest,
                         ::testing::Values(CornerCase{"RightSideClipped", Vec3(0.2f, 0.0f, 5.0f),
                                                      Vec3(10.0f, 4.0f, 15.0f), 0.0f},
                                           CornerCase{"LeftSideClipped", Vec3(-10.0f, 0.0f, 5.0f),
                                                      Vec3(-0.25f, 4.0f, 15.0f), 0.0f},
                                           CornerCase{"MetDiagonally", Vec3(3.7f, 0.0f, 3.3f),
                                                      Vec3(13.0f, 4.0f, 13.0f), 0.785f}),
                         orvant::test::CaseName());

struct KerbCase {
    std::string name;
    float height;
};

class WalkerKerbTest : public WalkerObstaclesTest,
                       public ::testing::WithParamInterface<KerbCase> {};

// Kerbs and steps up to half a unit are walked onto: the wheels reach onto them before the
// capsule meets their edge.
TEST_P(WalkerKerbTest, WalkerStepsOntoAKerb) {
    const float height = GetParam().height;
    scene.addBox("kerb", Vec3(-30.0f, 0.0f, 3.0f), Vec3(30.0f, height, 40.0f));
    walk(0.0f, 3 * kSecond);
    Vec3 place = scene.position();
    EXPECT_GT(place.z, 8.0f);
    scene.world.setControls("MainCamera", 0.0f, 100.0f, 0.0f);
    scene.run(kSecond);
    EXPECT_NEAR(scene.position().y, 0.35f + height, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Kerbs, WalkerKerbTest,
                         ::testing::Values(KerbCase{"Low", 0.12f}, KerbCase{"Kerb", 0.25f},
                                           KerbCase{"Stair", 0.4f}, KerbCase{"HighStep", 0.5f}),
                         orvant::test::CaseName());

// What is higher than a step is a wall, even head on.
TEST_F(WalkerObstaclesTest, WalkerStopsAtAWallTooHighToStepOnto) {
    scene.addBox("wall", Vec3(-30.0f, 0.0f, 3.0f), Vec3(30.0f, 1.0f, 4.0f));
    walk(0.0f, 3 * kSecond);
    EXPECT_LT(scene.position().z, 3.0f);
    EXPECT_LT(scene.position().y, 1.0f);
}

}  // namespace
}  // namespace world
}  // namespace zelvanor
