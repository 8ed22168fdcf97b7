/*
 * Builds small towns from a fixed seed, 5, and inspects the triangles that the terrain, structure
 * and named object builders make of them. One helper takes a mesh batch by batch, counts the
 * vertices that break a rule, and expects both counts to be zero, so a fault shows as one total
 * per material rather than a message per vertex. The sky and the water get their own checks on
 * where their normals point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "layout.h"
#include "towngeometry.h"

namespace towngen {
namespace {

// Faces are drawn with back faces culled: each triangle's winding must agree with its normals,
// and the tangent frame must be orthonormal for the normal maps.
void expectFramesAgree(const MeshBuilder& mesh, const std::string& what) {
    for (const auto& [material, b] : mesh.batches()) {
        // A failed ASSERT leaves just this helper; the calling test goes on with its next mesh. It
        // also keeps the reads at i + 1 and i + 2 inside the array.
        ASSERT_EQ(b.positions.size() % 3, 0u);
        int wrong = 0, skewed = 0;
        for (std::size_t i = 0; i < b.positions.size(); i += 3) {
            P3 face =
                (b.positions[i + 1] - b.positions[i]).cross(b.positions[i + 2] - b.positions[i]);
            // The cross product's length is twice the triangle's area; a sliver near zero has no
            // reliable direction to compare.
            if (face.length() < 1e-6f) continue;
            for (std::size_t k = i; k < i + 3; ++k) {
                if (face.dot(b.normals[k]) <= 0) ++wrong;
                const P3 &n = b.normals[k], &t = b.tangents[k], &bn = b.binormals[k];
                if (std::fabs(n.dot(t)) > 1e-3f || std::fabs(t.length() - 1) > 1e-3f ||
                    std::fabs(bn.dot(t)) > 1e-3f || std::fabs(bn.dot(n)) > 1e-3f)
                    ++skewed;
            }
        }
        EXPECT_EQ(wrong, 0) << what << " " << material;
        EXPECT_EQ(skewed, 0) << what << " " << material;
    }
}

TEST(TownGeometryTest, WindingAndTangentFramesAgreeWithNormals) {
    for (TownEdition e : {TownEdition::XIV, TownEdition::XXI}) {
        TownLayout town = makeLayout(e, TownSize::Small, 5);
        expectFramesAgree(buildTerrain(town, 8), "terrain");
        expectFramesAgree(buildStructures(town), "structures");
        for (const NamedObject& o : buildNamedObjects(town)) expectFramesAgree(o.mesh, o.name);
    }
}

TEST(TownGeometryTest, SkyFacesInwardAndWaterFacesUp) {
    TownLayout town = makeLayout(TownEdition::XIV, TownSize::Small, 5);
    std::vector<NamedObject> objects = buildNamedObjects(town);
    P2 centre = (town.minCorner + town.maxCorner) * 0.5f;
    for (const NamedObject& o : objects) {
        ASSERT_EQ(o.mesh.batches().size(), 1u) << o.name << ": one material per named object";
        const Batch& b = o.mesh.batches().begin()->second;
        for (std::size_t i = 0; i < b.positions.size(); ++i) {
            if (o.name == "skydome" && i % 3 == 0) {
                P3 middle = (b.positions[i] + b.positions[i + 1] + b.positions[i + 2]) * (1.0f / 3);
                P3 towardCentre = (P3(centre.x, 0, centre.z) - middle).normalized();
                // For a unit normal, 0.5 allows up to 60 degrees between it and the direction to
                // the centre.
                EXPECT_GT(b.normals[i].dot(towardCentre), 0.5f);
            }
            if (o.name == "pPlane1") {
                EXPECT_FLOAT_EQ(b.positions[i].y, kWaterLevel);
                EXPECT_GT(b.normals[i].y, 0.99f);
            }
        }
    }
}

}  // namespace
}  // namespace towngen
