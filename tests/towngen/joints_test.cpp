/*
 * Checks that neighbouring surfaces of the generated towns meet without openings. Meshes are
 * flattened into plain triangles, which are then examined in two ways: vertical lines are dropped
 * through the structures to see which faces they cross, and the terrain's edges are counted to see
 * how many faces share them. A last check measures the quay's vertices against their distance from
 * the river.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "layout.h"
#include "palette.h"
#include "towngeometry.h"

namespace towngen {
namespace {

// The normal comes from the order of the corners, not from the normals stored in the mesh, so
// swapping two corners turns it round. It needs a triangle with some area.
struct Face {
    P3 a, b, c;
    std::string material;
    P3 normal() const { return (b - a).cross(c - a).normalized(); }
};

std::vector<Face> facesOf(const MeshBuilder& mesh) {
    std::vector<Face> faces;
    for (const auto& [material, batch] : mesh.batches())
        for (std::size_t i = 0; i + 2 < batch.positions.size(); i += 3)
            faces.push_back(
                {batch.positions[i], batch.positions[i + 1], batch.positions[i + 2], material});
    return faces;
}

struct Hit {
    float y;
    float normalY;
};

// Where a vertical line through (x, z) meets the faces.
std::vector<Hit> hitsAt(const std::vector<Face>& faces, float x, float z) {
    std::vector<Hit> hits;
    for (const Face& f : faces) {
        // Twice the signed area of the triangle seen from above. Near zero the face is vertical or
        // degenerate, a vertical line has no single crossing with it, and the divisions below
        // would blow up.
        float d = (f.b.x - f.a.x) * (f.c.z - f.a.z) - (f.c.x - f.a.x) * (f.b.z - f.a.z);
        if (std::fabs(d) < 1e-9f) continue;
        // Here u and v are the weights of corners b and c. For a (0, 0), b (4, 0) and c (0, 4) in
        // x and z, d is 16 and the point (1, 1) gives u = v = 0.25; with heights 0, 2 and 0 the
        // hit lies at y = 0.5.
        float u = ((x - f.a.x) * (f.c.z - f.a.z) - (f.c.x - f.a.x) * (z - f.a.z)) / d;
        float v = ((f.b.x - f.a.x) * (z - f.a.z) - (x - f.a.x) * (f.b.z - f.a.z)) / d;
        // The small slack keeps a line that falls on a shared edge from missing both faces through
        // rounding. It may hit both instead, which does no harm because the callers ask whether
        // some hit fits.
        if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) continue;
        hits.push_back({f.a.y + u * (f.b.y - f.a.y) + v * (f.c.y - f.a.y), f.normal().y});
    }
    return hits;
}

TEST(JointsTest, FlatRoofOverhangIsClosedFromBelow) {
    TownLayout town = makeLayout(TownEdition::XXI, TownSize::Small, 5);
    std::vector<Face> faces = facesOf(buildStructures(town));
    int modern = 0;
    for (const House& h : town.houses) {
        if (!h.modern) continue;
        ++modern;
        P2 side = h.along.perpendicular();
        // Just outside the middle of each wall, under the overhang.
        for (P2 out : {h.along * (h.length / 2 + 0.1f), h.along * -(h.length / 2 + 0.1f),
                       side * (h.depth / 2 + 0.1f), side * -(h.depth / 2 + 0.1f)}) {
            // The point lies 0.1 beyond the wall: a house 10 long is probed 5.1 from its centre
            // along its length.
            P2 at = h.centre + out;
            bool closed = false;
            // A closing face must lie at the height of the house's top and look almost straight
            // down; the roof's upper side has the wrong normal and does not count.
            for (const Hit& hit : hitsAt(faces, at.x, at.z))
                closed |= std::fabs(hit.y - h.top) < 1e-3f && hit.normalY < -0.99f;
            EXPECT_TRUE(closed) << "house at " << h.centre.x << " " << h.centre.z;
        }
    }
    // Without a modern house the loop would check nothing and the test would pass unnoticed.
    EXPECT_GT(modern, 0);
}

TEST(JointsTest, BridgeDeckAndParapetLeaveNoGap) {
    TownLayout town = makeLayout(TownEdition::XIV, TownSize::Small, 5);
    std::vector<Face> faces = facesOf(buildStructures(town));
    ASSERT_FALSE(town.bridges.empty());
    const float reach = town.streetHalfWidth + 0.35f;
    for (const Bridge& b : town.bridges) {
        P2 dir = (b.to - b.from).normalized(), side = dir.perpendicular();
        for (float s : {0.3f, 0.5f, 0.7f}) {
            P2 centre = b.from + (b.to - b.from) * s;
            // Lines are dropped 0.01 apart across the bridge, from one side of the reach to the
            // other, so an opening wider than that is met by at least one of them.
            for (float across = -reach; across <= reach; across += 0.01f) {
                P2 at = centre + side * across;
                bool covered = false;
                // A normal y above 0.5 means a face tilted less than 60 degrees from level and
                // looking up. The terrain is not among these faces, so the ground under the bridge
                // cannot hide a gap.
                for (const Hit& hit : hitsAt(faces, at.x, at.z)) covered |= hit.normalY > 0.5f;
                EXPECT_TRUE(covered) << "gap " << across << " from the deck's middle at s " << s;
            }
        }
    }
}

using Edge = std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>;

// The ends are put in a fixed order because two neighbours with the same winding run along their
// shared edge in opposite directions. Coordinates are compared exactly, so vertices that differ by
// a rounding error make two different edges.
Edge edgeOf(const P3& p, const P3& q) {
    auto key = [](const P3& v) { return std::make_tuple(v.x, v.y, v.z); };
    return key(p) < key(q) ? Edge{key(p), key(q)} : Edge{key(q), key(p)};
}

class GroundTest : public ::testing::TestWithParam<TownEdition> {};

// Every edge inside the ground is shared by exactly two faces: no T-junction opens a crack where
// one surface meets another.
TEST_P(GroundTest, HasNoCracks) {
    TownLayout town = makeLayout(GetParam(), TownSize::Small, 5);
    std::vector<Face> faces = facesOf(buildTerrain(town, cellSizeFor(TownSize::Small)));
    std::map<Edge, int> uses;
    float lowX = 1e9f, highX = -1e9f, lowZ = 1e9f, highZ = -1e9f;
    for (const Face& f : faces)
        for (const P3& p : {f.a, f.b, f.c}) {
            lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
            lowZ = std::min(lowZ, p.z), highZ = std::max(highZ, p.z);
        }
    for (const Face& f : faces) {
        ++uses[edgeOf(f.a, f.b)];
        ++uses[edgeOf(f.b, f.c)];
        ++uses[edgeOf(f.c, f.a)];
    }
    // An edge along the ground's outer rim has one face only.
    auto onRim = [&](const auto& p, const auto& q) {
        // Exact comparison works because the limits were copied from these same vertices. Both
        // ends must lie on the same side of the rim; an edge merely touching it with one end
        // counts as inside.
        float px = std::get<0>(p), pz = std::get<2>(p), qx = std::get<0>(q), qz = std::get<2>(q);
        return (px == qx && (px == lowX || px == highX)) ||
               (pz == qz && (pz == lowZ || pz == highZ));
    };
    int open = 0;
    for (const auto& [edge, count] : uses) {
        bool rim = onRim(edge.first, edge.second);
        // If one face has the edge A–B while its neighbours have A–M and M–B, all three are
        // counted once instead of twice, which adds 3 to open. An edge used by three faces is
        // wrong too.
        if (count != (rim ? 1 : 2)) ++open;
    }
    EXPECT_EQ(open, 0);
}

// The quay's paving ends along the quay line, not in grid-sized steps.
TEST_P(GroundTest, QuayFollowsTheRiver) {
    TownLayout town = makeLayout(GetParam(), TownSize::Small, 5);
    MeshBuilder ground = buildTerrain(town, cellSizeFor(TownSize::Small));
    const Batch& quay = ground.batches().at(materialFor(GetParam(), Role::Quay).name);
    ASSERT_GT(quay.triangleCount(), 0u);
    const float tolerance = 0.3f;
    int outside = 0;
    for (const P3& p : quay.positions) {
        float d = town.riverDistance(P2(p.x, p.z));
        // With a river half width of 6, a vertex 7.3 from the river passes and one at 7.1 is
        // counted as outside.
        if (d < town.riverHalfWidth + 1.5f - tolerance || d > town.quayOuter + tolerance) ++outside;
    }
    EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, GroundTest,
                         ::testing::Values(TownEdition::XIV, TownEdition::XXI),
                         [](const ::testing::TestParamInfo<TownEdition>& info) {
                             return std::string(editionSuffix(info.param));
                         });

}  // namespace
}  // namespace towngen
