/*
 * Checks the simplifier on ground grids whose shape is known in advance, so its results can be
 * judged by area, kept vertices and edge lengths rather than by an exact list of triangles. A test
 * builds positions and indices, hands them to simplifyTriangles and walks the levels from the
 * finest to the coarsest. The simplified indices still point into the position list that was
 * passed in, which is why the helpers take that same list together with a level's indices. The
 * last test compares these levels with the ones DetailLevels::make produces.
 */
#include "render/detaillevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "detail_fixtures.h"

namespace {

using detailtest::Grid;
using detailtest::grid;
using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;
using zelvanor::render::IndexList;
using zelvanor::render::SimplifiedTriangles;
using zelvanor::render::simplifyTriangles;

// Sums half the length of the cross product of two edges per triangle. The length has no sign, so
// a triangle turned over still adds area and an overlap makes the sum too large. The number of
// indices has to be a multiple of three.
float areaOf(const AttributeList& p, const IndexList& indices) {
    float area = 0.0f;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const Vec3& a = p[indices[i]];
        const Vec3 ab(p[indices[i + 1]].x - a.x, p[indices[i + 1]].y - a.y,
                      p[indices[i + 1]].z - a.z);
        const Vec3 ac(p[indices[i + 2]].x - a.x, p[indices[i + 2]].y - a.y,
                      p[indices[i + 2]].z - a.z);
        area += 0.5f * ab.cross(ac).length();
    }
    return area;
}

// The set drops repeats, so a vertex shared by six triangles is listed once and can be looked up
// by its number.
std::set<unsigned> verticesOf(const IndexList& indices) {
    return std::set<unsigned>(indices.begin(), indices.end());
}

// Exact comparison works here because grid coordinates are small whole numbers, which a float
// holds without rounding.
bool onGridEdge(const Vec3& p, int side) {
    return p.x == 0.0f || p.z == 0.0f || p.x == float(side) || p.z == float(side);
}

// The grid has 2 × 32 × 32 = 2048 triangles, or 6144 indices, so the first level may hold at most
// 6144 × 8 / 10 = 4915 indices. Each later level is measured against the one before it, not
// against the full grid.
TEST(DetailLevelsTest, FlatGroundHalvesItsTrianglesPerLevelKeepingItsAreaAndBorderExactly) {
    const int side = 32;
    const Grid g = grid(side, detailtest::flat);
    const std::vector<SimplifiedTriangles> levels = simplifyTriangles(g.positions, {}, g.indices);
    ASSERT_GE(levels.size(), 3u);
    std::size_t before = g.indices.size();
    for (const SimplifiedTriangles& level : levels) {
        EXPECT_LE(level.indices.size(), before * 8 / 10);
        before = level.indices.size();
        // On flat ground a hole would lower the sum and a fold would raise it, so an area of 1024
        // rules out either one alone.
        EXPECT_NEAR(float(side * side), areaOf(g.positions, level.indices), 1e-2f);
        const std::set<unsigned> kept = verticesOf(level.indices);
        // Goes through the vertices of the full grid, not those of the level, since a border
        // vertex that was dropped would not appear in the level at all.
        for (unsigned v = 0; v < g.positions.size(); ++v) {
            if (onGridEdge(g.positions[v], side)) {
                EXPECT_TRUE(kept.count(v)) << "border vertex " << v << " moved away";
            }
        }
    }
}

// Light and haze are spread over each triangle from its corners: a copy may only be chosen where
// its triangles are no longer than a pixel, so its error is at least the longest edge.
TEST(DetailLevelsTest, ACopysErrorCoversItsLongestEdgeAndGrowsFromLevelToLevel) {
    const Grid g = grid(32, detailtest::bumpy);
    const std::vector<SimplifiedTriangles> levels = simplifyTriangles(g.positions, {}, g.indices);
    ASSERT_FALSE(levels.empty());
    float previous = 0.0f;
    for (const SimplifiedTriangles& level : levels) {
        float longest = 0.0f;
        for (std::size_t i = 0; i < level.indices.size(); i += 3) {
            for (int k = 0; k < 3; ++k) {
                const Vec3& a = g.positions[level.indices[i + k]];
                // The remainder closes the triangle: k = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0.
                const Vec3& b = g.positions[level.indices[i + (k + 1) % 3]];
                longest = std::max(longest, Vec3(a.x - b.x, a.y - b.y, a.z - b.z).length());
            }
        }
        // The factor leaves room for rounding, as the length worked out here may differ in its
        // last digits from the one behind the error.
        EXPECT_GE(level.error, longest * 0.999f);
        EXPECT_GE(level.error, previous);
        previous = level.error;
    }
}

// Two materials side by side: each group is simplified alone, and the edge they share keeps
// its vertices in both, so copies drawn at different levels meet without a crack.
TEST(DetailLevelsTest, NeighbouringGroupsKeepTheEdgeTheyShare) {
    const int side = 32;
    const Grid g = grid(side, detailtest::flat);
    IndexList left, right;
    for (std::size_t i = 0; i < g.indices.size(); i += 3) {
        // The mean x of the corners decides the side, because corners on the line x = 16 belong to
        // both. The last triangles on the left have means of 15.33 and 15.67, the first on the
        // right 16.33 and 16.67, so none falls on the line.
        const float middle = (g.positions[g.indices[i]].x + g.positions[g.indices[i + 1]].x +
                              g.positions[g.indices[i + 2]].x) /
                             3.0f;
        IndexList& list = middle < side / 2 ? left : right;
        list.insert(list.end(), g.indices.begin() + i, g.indices.begin() + i + 3);
    }
    // Both groups index the same full position list, so vertex numbers mean the same in either
    // result. Each group must keep all 33 vertices at x = 16.
    for (const IndexList* group : {&left, &right}) {
        const std::vector<SimplifiedTriangles> levels = simplifyTriangles(g.positions, {}, *group);
        ASSERT_FALSE(levels.empty());
        // The last level has had the most vertices removed, so it is the strictest one to check.
        const std::set<unsigned> kept = verticesOf(levels.back().indices);
        for (unsigned v = 0; v < g.positions.size(); ++v) {
            if (g.positions[v].x == float(side / 2)) {
                EXPECT_TRUE(kept.count(v)) << v;
            }
        }
    }
}

// Every triangle with corners of its own, as exported: corners alike in every list are one
// vertex, so the ground still simplifies; where the texture coordinates part along a line (a
// seam), no simplified triangle crosses it, so each half keeps its own texture.
TEST(DetailLevelsTest, CornersAlikeAreOneVertexAndNoTriangleCrossesATextureSeam) {
    const int side = 32;
    const Grid g = grid(side, detailtest::flat);
    AttributeList positions, texcoords;
    IndexList indices;
    for (std::size_t i = 0; i < g.indices.size(); ++i) {
        // Rounds down to the first corner of the triangle: i = 7 gives 6. All three corners then
        // get the same mean and fall on the same side of the seam.
        const std::size_t first = i - i % 3;
        const float middle =
            (g.positions[g.indices[first]].x + g.positions[g.indices[first + 1]].x +
             g.positions[g.indices[first + 2]].x) /
            3.0f;
        const Vec3& p = g.positions[g.indices[i]];
        positions.push_back(p);
        // Corners on the line x = 16 get 16 from a left triangle and 116 from a right one. They
        // agree in position but not in texture coordinate, and that difference is what forms the
        // seam.
        texcoords.emplace_back(middle < side / 2 ? p.x : p.x + 100.0f, p.z, 0.0f);
        indices.push_back(static_cast<unsigned>(i));
    }
    const std::vector<SimplifiedTriangles> levels =
        simplifyTriangles(positions, {&texcoords}, indices);
    ASSERT_GE(levels.size(), 3u);
    const IndexList& coarsest = levels.back().indices;
    IndexList left;
    for (std::size_t i = 0; i < coarsest.size(); i += 3) {
        int onLeft = 0;
        for (int k = 0; k < 3; ++k) {
            const unsigned v = coarsest[i + k];
            // Left corners had x copied unchanged and right ones had 100 added, so equality tells
            // the side even for corners on the seam.
            if (texcoords[v].x == positions[v].x) ++onLeft;
        }
        ASSERT_TRUE(onLeft == 0 || onLeft == 3) << "triangle " << i / 3 << " crosses the seam";
        if (onLeft == 3) left.insert(left.end(), coarsest.begin() + i, coarsest.begin() + i + 3);
    }
    // Half of 32 × 32 is 512. Full coverage of the left half shows that the seam stayed straight
    // as well as uncrossed.
    EXPECT_NEAR(float(side * side / 2), areaOf(positions, left), 1e-2f);
}

// The small grid has 2 × 4 × 4 = 32 triangles. The broken one has 33 × 33 = 1089 vertices numbered
// 0 to 1088, so index 1089 is the first one out of range; a single such index must yield no levels
// at all.
TEST(DetailLevelsTest, MakesNoLevelsOfTooFewTrianglesOrOfIndicesPastTheVertices) {
    const Grid small = grid(4, detailtest::flat);
    EXPECT_TRUE(simplifyTriangles(small.positions, {}, small.indices).empty());
    Grid broken = grid(32, detailtest::flat);
    broken.indices[7] = static_cast<unsigned>(broken.positions.size());
    EXPECT_TRUE(simplifyTriangles(broken.positions, {}, broken.indices).empty());
}

TEST(DetailLevelsTest, ReadyLevelsHoldTheSimplifiedIndicesWithTheirErrors) {
    const Grid g = grid(32, detailtest::bumpy);
    const std::vector<SimplifiedTriangles> simplified =
        simplifyTriangles(g.positions, {}, g.indices);
    const auto made = zelvanor::render::DetailLevels::make(g.positions, {}, g.indices);
    // The sizes must agree before the loop, which uses one counter for both lists.
    ASSERT_EQ(simplified.size(), made->getLevels().size());
    for (std::size_t i = 0; i < simplified.size(); ++i) {
        EXPECT_EQ(simplified[i].indices, made->getLevels()[i].indices->getIndexList());
        EXPECT_EQ(simplified[i].error, made->getLevels()[i].error);
    }
}

}  // namespace
