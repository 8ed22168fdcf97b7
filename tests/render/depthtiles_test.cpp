#include "render/depthtiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using zelvanor::math::Mat4;
using zelvanor::math::Vec3;
using zelvanor::render::DepthTiles;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr float kNear = 0.5f;
constexpr float kFar = 100.0f;
// Half the view's height at one unit from the eye (a 90 degree vertical field).
constexpr float kHalfHeight = 1.0f;
constexpr float kAspect = static_cast<float>(kWidth) / kHeight;

// The eye at the origin looking down -z, as gluPerspective sets it up.
Mat4 projection() {
    Mat4 m;
    m.set(0, 0, 1.0f / (kHalfHeight * kAspect));
    m.set(1, 1, 1.0f / kHalfHeight);
    m.set(2, 2, -(kFar + kNear) / (kFar - kNear));
    m.set(3, 2, -2.0f * kFar * kNear / (kFar - kNear));
    m.set(2, 3, -1.0f);
    m.set(3, 3, 0.0f);
    return m;
}

// The window depth of a point at distance d in front of the eye.
float windowDepth(double distance) {
    const double zNdc =
        ((kFar + kNear) * distance - 2.0 * kFar * kNear) / ((kFar - kNear) * distance);
    return static_cast<float>((zNdc + 1.0) * 0.5);
}

// What the depth buffer holds: a wall across the view, the ground below the eye, a hole in the
// wall; a pixel keeps the nearest of them along the ray through its centre, or the far plane.
struct Surroundings {
    float wall = 0.0f;    // distance of a wall facing the eye; 0: none
    float ground = 0.0f;  // height of the ground under the eye (below 0); 0: none
    int holeX = -1, holeY = -1;
};

std::vector<float> depthOf(const Surroundings& around) {
    std::vector<float> depth(kWidth * kHeight, 1.0f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double dy = ((y + 0.5) / kHeight * 2.0 - 1.0) * kHalfHeight;
            double nearest = kFar;
            const bool hole = x == around.holeX && y == around.holeY;
            if (around.wall > 0.0f && !hole) nearest = around.wall;
            if (around.ground < 0.0f && dy < 0.0) nearest = std::min(nearest, around.ground / dy);
            if (nearest < kFar) depth[y * kWidth + x] = windowDepth(nearest);
        }
    }
    return depth;
}

struct Case {
    const char* name;
    Surroundings around;
    Vec3 lo, hi;
    bool shows;
};

// A one-unit box is about 4 pixels across at distance 6, round pixel (32, 24).
const Case kCases[] = {
    {"nothing drawn", {}, Vec3(-0.5f, -0.5f, -6.5f), Vec3(0.5f, 0.5f, -5.5f), true},
    {"behind a wall", {5.0f}, Vec3(-0.5f, -0.5f, -6.5f), Vec3(0.5f, 0.5f, -5.5f), false},
    {"through a wall", {6.0f}, Vec3(-0.5f, -0.5f, -6.5f), Vec3(0.5f, 0.5f, -5.5f), true},
    {"in front of a wall", {8.0f}, Vec3(-0.5f, -0.5f, -6.5f), Vec3(0.5f, 0.5f, -5.5f), true},
    {"behind a wall with a hole in its outline",
     {5.0f, 0.0f, 32, 24},
     Vec3(-0.5f, -0.5f, -6.5f),
     Vec3(0.5f, 0.5f, -5.5f),
     true},
    {"behind a wall with a hole just beside its outline",
     {5.0f, 0.0f, 34, 24},
     Vec3(-0.5f, -0.5f, -6.5f),
     Vec3(0.5f, 0.5f, -5.5f),
     false},
    // The ground towards the horizon slants away: its farthest point over a tile is far behind
    // a box just under it, but every pixel of the ground is nearer than the box.
    {"under the ground",
     {0.0f, -1.0f},
     Vec3(-0.5f, -1.6f, -20.5f),
     Vec3(0.5f, -1.1f, -19.5f),
     false},
    {"on the ground", {0.0f, -1.0f}, Vec3(-0.5f, -1.1f, -20.5f), Vec3(0.5f, 0.5f, -19.5f), true},
    // Beside the eye and reaching behind it: the near plane cuts it, and what is left in the
    // view lies behind the wall.
    {"cut by the near plane, behind a wall",
     {2.0f},
     Vec3(3.0f, -0.5f, -6.0f),
     Vec3(4.0f, 0.5f, 2.0f),
     false},
    {"cut by the near plane, nothing drawn",
     {},
     Vec3(3.0f, -0.5f, -6.0f),
     Vec3(4.0f, 0.5f, 2.0f),
     true},
    // Its face turned to the eye lies nearer than the near plane and is cut away whole; what it
    // holds reaches from just before the eye to past the wall.
    {"its near face cut away, reaching past a wall",
     {5.0f},
     Vec3(-5.0f, -5.0f, -20.0f),
     Vec3(5.0f, 5.0f, -0.2f),
     true},
    {"behind the eye", {}, Vec3(-0.5f, -0.5f, 1.0f), Vec3(0.5f, 0.5f, 2.0f), false},
    {"beside the view", {}, Vec3(-30.5f, -0.5f, -6.5f), Vec3(-29.5f, 0.5f, -5.5f), false},
    {"past the far plane", {}, Vec3(-0.5f, -0.5f, -120.0f), Vec3(0.5f, 0.5f, -110.0f), false},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The depth as the depth buffer is read out.
void readWhole(const std::vector<float>& depth, DepthTiles& tiles) {
    std::transform(depth.begin(), depth.end(),
                   tiles.depthOf(DepthTiles::Region{0, 0, kWidth, kHeight}),
                   [](float unit) { return DepthTiles::storedDepth(unit); });
    tiles.reduce();
}

class DepthTilesTest : public ::testing::TestWithParam<Case> {};

TEST_P(DepthTilesTest, AnswersAsTheDepthTestWould) {
    const Case& c = GetParam();
    DepthTiles tiles;
    readWhole(depthOf(c.around), tiles);
    const DepthTiles::ProjectedBox box =
        DepthTiles::project(projection(), Vec3(0, 0, 0), kWidth, kHeight, c.lo, c.hi);
    EXPECT_EQ(tiles.boxShows(box), c.shows);
}

INSTANTIATE_TEST_SUITE_P(Boxes, DepthTilesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::replace(name.begin(), name.end(), ',', '_');
                             return name;
                         });

const DepthTiles::Region kPart{20, 12, 30, 30};

void readPart(const std::vector<float>& whole, DepthTiles& tiles) {
    std::uint32_t* into = tiles.depthOf(kPart);
    for (int y = 0; y < kPart.height; ++y) {
        for (int x = 0; x < kPart.width; ++x) {
            into[y * kPart.width + x] =
                DepthTiles::storedDepth(whole[(kPart.y + y) * kWidth + kPart.x + x]);
        }
    }
    tiles.reduce();
}

// Boxes within the part, against a wall at 5 with a hole in the middle of the view.
void expectAnswersOfThePart(const DepthTiles& tiles) {
    const auto shows = [&](const Vec3& lo, const Vec3& hi) {
        const DepthTiles::ProjectedBox box =
            DepthTiles::project(projection(), Vec3(0, 0, 0), kWidth, kHeight, lo, hi);
        EXPECT_TRUE(kPart.contains(box.pixels(kWidth, kHeight)));
        return tiles.boxShows(box);
    };
    EXPECT_TRUE(shows(Vec3(-0.5f, -0.5f, -6.5f), Vec3(0.5f, 0.5f, -5.5f)));
    EXPECT_FALSE(shows(Vec3(0.5f, 0.5f, -6.5f), Vec3(1.0f, 1.0f, -5.5f)));
    EXPECT_TRUE(shows(Vec3(0.5f, 0.5f, -4.5f), Vec3(1.0f, 1.0f, -4.0f)));
}

// Only part of the view is read: the box's pixels are found within it, not at the view's corner.
TEST(DepthTilesRegionTest, APartReadAnswersForTheBoxesWithinIt) {
    DepthTiles tiles;
    readPart(depthOf(Surroundings{5.0f, 0.0f, 32, 24}), tiles);
    expectAnswersOfThePart(tiles);
}

// The room of a larger read is kept for the next: nothing of it may show through a smaller one.
TEST(DepthTilesRegionTest, APartReadAfterTheWholeViewAnswersFromThePartAlone) {
    DepthTiles tiles;
    readWhole(depthOf(Surroundings{0.6f, 0.0f, -1, -1}), tiles);
    readPart(depthOf(Surroundings{5.0f, 0.0f, 32, 24}), tiles);
    expectAnswersOfThePart(tiles);
}

}  // namespace
