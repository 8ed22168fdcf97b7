#include "world/wallslide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace zelvanor {
namespace world {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kForce = -300.0f;

struct SlideCase {
    std::string name;
    WheelDrive drive;
    std::vector<btVector3> walls;
    // Where the walker is driven afterwards (the heading, forwards) and how hard.
    float heading;
    float force;
};

class WallSlideTest : public ::testing::TestWithParam<SlideCase> {};

TEST_P(WallSlideTest, DriveKeepsOnlyWhatDoesNotGoIntoAWall) {
    const SlideCase& c = GetParam();
    const WheelDrive slid = slideAlongWalls(c.drive, c.walls);
    EXPECT_NEAR(slid.force, c.force, 0.01f);
    if (c.force != 0.0f) {
        EXPECT_NEAR(std::sin(slid.heading), std::sin(c.heading), 1e-4f);
        EXPECT_NEAR(std::cos(slid.heading), std::cos(c.heading), 1e-4f);
    }
}

const float kSin30 = 0.5f;
const float kCos30 = std::sqrt(3.0f) / 2.0f;

INSTANTIATE_TEST_SUITE_P(
    Walls, WallSlideTest,
    ::testing::Values(
        SlideCase{"NoWall", {kForce, 0.3f}, {}, 0.3f, kForce},
        // Walking along +z into a wall whose face turns 60 degrees from the walk: along the wall.
        SlideCase{"GlancingWall",
                  {kForce, 0.0f},
                  {btVector3(kCos30, 0, -kSin30)},
                  kPi / 6.0f,
                  kForce* kCos30},
        SlideCase{"HeadOn", {kForce, 0.0f}, {btVector3(0, 0, -1)}, 0.0f, 0.0f},
        SlideCase{"WallBehind", {kForce, 0.0f}, {btVector3(0, 0, 1)}, 0.0f, kForce},
        // Backwards (a positive force) into the same wall slides the other way round.
        SlideCase{"BackingIntoAWall",
                  {300.0f, kPi},
                  {btVector3(kCos30, 0, -kSin30)},
                  kPi / 6.0f,
                  kForce* kCos30},
        // A wall leaning a little still counts by its level part.
        SlideCase{"LeaningWall",
                  {kForce, 0.0f},
                  {btVector3(0.6f, 0.3f, -0.6f)},
                  kPi / 4.0f,
                  kForce* std::sqrt(0.5f)},
        SlideCase{"Crease",
                  {kForce, 0.0f},
                  {btVector3(0.7071f, 0, -0.7071f), btVector3(-0.7071f, 0, -0.7071f)},
                  0.0f,
                  0.0f},
        SlideCase{"NoForce", {0.0f, 1.0f}, {btVector3(0, 0, -1)}, 1.0f, 0.0f}),
    orvant::test::CaseName());

}  // namespace
}  // namespace world
}  // namespace zelvanor
