/*
 * Checks that PolygonTessellator cuts outlines, with or without holes, into triangles that cover
 * the area once and keep the winding. Each corner carries an id, and the output is a flat list of
 * these ids, three to a triangle. The tests number the corners so that an id is also an index into
 * a list of points, from which signedAreas works out size and direction.
 */
#include "geometry/polygontessellator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

using zelvanor::geometry::PolygonTessellator;
using zelvanor::math::Vec3;

using Outline = std::vector<std::pair<float, float>>;

// Corners in the z = 0 plane, numbered on from first.
std::vector<PolygonTessellator::Corner> contour(const Outline& points, std::uint32_t first) {
    std::vector<PolygonTessellator::Corner> corners;
    for (const auto& [x, y] : points) corners.push_back({Vec3(x, y, 0), first++});
    return corners;
}

// Signed area of each triangle in the z = 0 plane: positive when it winds counter-clockwise.
std::vector<float> signedAreas(const std::vector<std::uint32_t>& triangles,
                               const std::vector<Vec3>& points) {
    std::vector<float> areas;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vec3 &a = points[triangles[i]], &b = points[triangles[i + 1]],
                   &c = points[triangles[i + 2]];
        // Half the cross product of two edges. For (0, 0), (1, 0), (1, 1) it is 0.5 · (1 · 1 - 1 ·
        // 0) = 0.5; swapping the last two corners gives -0.5.
        areas.push_back(0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)));
    }
    return areas;
}

// The triangle count follows from the corners: n - 2 for a plain outline, so 4 for the six corners
// of the L, and two more for a hole, so 8 corners give 8 triangles.
struct TessellationCase {
    const char* name;
    std::vector<Outline> contours;
    std::size_t triangles;
    float area;
};

class PolygonTessellatorTest : public ::testing::TestWithParam<TessellationCase> {};

TEST_P(PolygonTessellatorTest, CoversThePolygonOnceKeepingItsWinding) {
    const TessellationCase& c = GetParam();
    PolygonTessellator::Contours contours;
    std::vector<Vec3> points;
    for (const Outline& outline : c.contours) {
        // Numbering goes on from one contour to the next, the outer square having 0 to 3 and its
        // hole 4 to 7. The size must be read before the new corners are added to points, or the
        // ids would no longer match their positions.
        contours.push_back(contour(outline, static_cast<std::uint32_t>(points.size())));
        for (const auto& corner : contours.back()) points.push_back(corner.position);
    }
    std::vector<std::uint32_t> triangles{99, 98, 97};  // appended to, never replaced
    ASSERT_TRUE(PolygonTessellator().tessellate(contours, triangles));
    ASSERT_EQ(triangles.size(), 3 + 3 * c.triangles);
    // The three ids put in beforehand match no corner and would index past the end of points, so
    // they have to go before the areas are computed.
    triangles.erase(triangles.begin(), triangles.begin() + 3);
    float total = 0;
    for (float area : signedAreas(triangles, points)) {
        // The sign and the sum work together: with every area positive, an overlap or a filled
        // hole pushes the total above the expected one and a gap leaves it below.
        EXPECT_GT(area, 0.0f);
        total += area;
    }
    EXPECT_NEAR(total, c.area, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonTessellatorTest,
    ::testing::Values(
        TessellationCase{"Square", {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, 2, 1.0f},
        // An L: a fan from its first corner would cover the notch.
        TessellationCase{"ConcaveL", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}, 4, 3.0f},
        TessellationCase{"ConcaveFromTheReflexCorner",
                         {{{1, 1}, {1, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 1}}},
                         4,
                         3.0f},
        TessellationCase{"SquareWithAHole",
                         {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}},
                         8,
                         8.0f},
        TessellationCase{"HoleWindingTheOtherWay",
                         {{{0, 0}, {3, 0}, {3, 3}, {0, 3}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}},
                         8,
                         8.0f}),
    [](const auto& info) { return info.param.name; });

TEST(PolygonTessellatorTest, AClockwiseOutlineGivesClockwiseTriangles) {
    // The unit square again, but going up first and then right, which is clockwise and gives
    // negative areas.
    PolygonTessellator::Contours contours{contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0)};
    std::vector<std::uint32_t> triangles;
    ASSERT_TRUE(PolygonTessellator().tessellate(contours, triangles));
    std::vector<Vec3> points;
    for (const auto& corner : contours[0]) points.push_back(corner.position);
    for (float area : signedAreas(triangles, points)) EXPECT_LT(area, 0.0f);
}

TEST(PolygonTessellatorTest, CrossingEdgesReuseExistingCorners) {
    // A bow tie: its edges cross at (0.5, 0.5), which is no corner of the input.
    PolygonTessellator::Contours contours{contour({{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0)};
    std::vector<std::uint32_t> triangles;
    ASSERT_TRUE(PolygonTessellator().tessellate(contours, triangles));
    // The caller has no vertex for a corner made up at the crossing, so only the ids 0 to 3 may
    // appear. How many triangles come out is left open.
    for (std::uint32_t id : triangles) EXPECT_LT(id, 4u);
}

TEST(PolygonTessellatorTest, RefusesCornersAtInfinity) {
    const float inf = std::numeric_limits<float>::infinity();
    PolygonTessellator::Contours contours{contour({{0, 0}, {inf, 0}, {1, 1}}, 0)};
    std::vector<std::uint32_t> triangles;
    // Failure is reported by the return value, and no triangles of a half-finished polygon may
    // stay in the list.
    EXPECT_FALSE(PolygonTessellator().tessellate(contours, triangles));
    EXPECT_TRUE(triangles.empty());
}

TEST(PolygonTessellatorTest, OneTessellatorServesManyPolygons) {
    PolygonTessellator tessellator;
    std::vector<std::uint32_t> triangles;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            tessellator.tessellate({contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0)}, triangles));
    }
    // Two triangles of three ids in each of three rounds. Contours left over from an earlier round
    // would change the count, and clearing the list would leave only 6.
    EXPECT_EQ(triangles.size(), 18u);
}

}  // namespace
