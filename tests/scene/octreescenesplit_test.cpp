/*
 * Checks splitLargeObjects(), which replaces an object of too many triangles by several smaller
 * ones in the scene's flat list. Its callback can exempt objects, and a mesh used by more than one
 * object is left alone. The tests look at the pieces from several sides: that no triangle is lost
 * or misplaced, how the pieces are named and ordered among the other objects, and whether the
 * triangles inside each are in a good order for drawing.
 */
#include <gtest/gtest.h>
#include <meshoptimizer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometry/iboundingvolume.h"
#include "materials/imaterialgroup.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "scene_fixtures.h"

namespace {

using scenetest::makeMesh;
using scenetest::trianglesAt;
using zelvanor::math::Vec3;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;
using zelvanor::scene::SceneObject;

// Clusters of 300 small triangles at four corners of a 100-unit cube, each in an octant of
// its own.
std::vector<Vec3> fourClusters() {
    std::vector<Vec3> corners;
    // Two clusters together have 600 triangles, more than the limit of 500 used below, so no piece
    // can hold two whole clusters.
    for (const Vec3& at :
         {Vec3(-50, -50, -50), Vec3(50, -50, 50), Vec3(-50, 50, 50), Vec3(50, 50, -50)}) {
        std::vector<Vec3> cluster = trianglesAt(at, 300);
        corners.insert(corners.end(), cluster.begin(), cluster.end());
    }
    return corners;
}

SceneObject* objectOf(zelvanor::render::IRenderable* mesh, const std::string& name,
                      const Vec3& at = Vec3(0, 0, 0)) {
    auto* object = new SceneObject();
    object->setName(name);
    object->setRenderable(mesh);
    auto* transform = new zelvanor::math::SimpleTransform();
    transform->setTranslation(at.x, at.y, at.z);
    object->setTransform(transform);
    return object;
}

std::size_t trianglesOf(ISceneObject& object) {
    std::size_t count = 0;
    for (auto* group : object.getRenderable()->getMaterialGroups(-1)) {
        count += group->getIndexData()->getIndexList().size() / 3;
    }
    return count;
}

// The callback answers true for an object that must stay whole; this one exempts nothing.
bool keepNothing(ISceneObject&) {
    return false;
}

TEST(OctreeSceneSplitTest, ALargeObjectBecomesPiecesHoldingEveryTriangleInPlace) {
    OctreeScene scene;
    scene.add(objectOf(makeMesh(fourClusters()), "terrain", Vec3(0, 10, 0)));
    EXPECT_EQ(scene.splitLargeObjects(500, keepNothing), 4u);
    std::size_t triangles = 0;
    std::set<std::string> meshNames;
    for (ISceneObject* piece : *scene.getAllObjects()) {
        EXPECT_EQ(piece->getName(), "terrain");
        EXPECT_LE(trianglesOf(*piece), 500u);
        // The transform is baked in: each piece is one cluster, lifted by 10.
        const Vec3& centre = *piece->getBoundingVolume()->getCenter();
        // Clusters extend 0.01 from their corner, so a centre is off by 0.005, within the
        // tolerance. Any two clusters differ in the sign of x or y, so a piece spanning two would
        // have a centre near 0 on one of these axes and fail.
        EXPECT_NEAR(std::abs(centre.x), 50.0f, 0.01f);
        EXPECT_NEAR(std::abs(centre.y - 10.0f), 50.0f, 0.01f);
        triangles += trianglesOf(*piece);
        meshNames.insert(piece->getRenderable()->getName());
    }
    EXPECT_EQ(triangles, 1200u);
    // The pieces share the object's name, but each mesh needs a name of its own.
    EXPECT_EQ(meshNames.size(), 4u) << "a scene file written later would merge pieces of one name";
}

float cacheMisses(const zelvanor::render::IndexList& indices, std::size_t vertices) {
    // The average number of vertices processed per triangle with a simulated cache of 16 entries.
    // It is 3 when nothing is reused; lower is better.
    return meshopt_analyzeVertexCache(indices.data(), indices.size(), vertices, 16, 0, 0).acmr;
}

zelvanor::render::IndexList scrambled(const zelvanor::render::IndexList& indices) {
    // Indices are grouped in threes so that the shuffle moves whole triangles and keeps their
    // corner order. The fixed seed makes runs repeatable. The list must not be empty, because the
    // address of the first triangle is taken.
    std::vector<std::array<std::uint32_t, 3>> triangles(indices.size() / 3);
    std::copy(indices.begin(), indices.end(), &triangles[0][0]);
    std::shuffle(triangles.begin(), triangles.end(), std::mt19937(7));
    return zelvanor::render::IndexList(&triangles[0][0], &triangles[0][0] + indices.size());
}

// A flat grid of cells × cells squares with shared corners, its triangles in a scrambled order.
zelvanor::geometry::Mesh* scrambledGrid(std::uint32_t cells) {
    std::vector<Vec3> corners;
    for (std::uint32_t z = 0; z <= cells; ++z) {
        for (std::uint32_t x = 0; x <= cells; ++x)
            corners.push_back(Vec3(float(x), 0.0f, float(z)));
    }
    zelvanor::render::IndexList indices;
    for (std::uint32_t z = 0; z < cells; ++z) {
        for (std::uint32_t x = 0; x < cells; ++x) {
            // A row has cells + 1 corners. With 40 cells, the square at x = 1, z = 1 has a = 42, b
            // = 43, c = 83 and d = 84; its two triangles share the edge from b to c.
            const std::uint32_t a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->getVertexData()->setAttribute(0, corners);
    zelvanor::materials::MaterialGroup group;
    // Scrambling here means that a good order in the pieces can only come from the split.
    group.setIndices(scrambled(indices));
    mesh->addMaterialGroup(&group);
    return mesh;
}

// Pieces are drawn as they are cut, so each is cut in the order a vertex cache reuses best.
TEST(OctreeSceneSplitTest, PiecesAreCutInTheOrderAVertexCacheReusesBest) {
    OctreeScene scene;
    scene.add(objectOf(scrambledGrid(40), "terrain"));
    // 40 × 40 squares make 3200 triangles, well over the limit.
    ASSERT_GT(scene.splitLargeObjects(1000, keepNothing), 1u);
    for (ISceneObject* piece : *scene.getAllObjects()) {
        zelvanor::render::IRenderable& mesh = *piece->getRenderable();
        const auto& indices = mesh.getMaterialGroups(-1)[0]->getIndexData()->getIndexList();
        const std::size_t vertices = mesh.getVertexData()->getAttribute(0).size();
        // Each piece is compared with its own triangles shuffled again, so its shape and size do
        // not matter; the cut order must save more than a fifth of the misses.
        EXPECT_LT(cacheMisses(indices, vertices), 0.8f * cacheMisses(scrambled(indices), vertices))
            << mesh.getName();
    }
}

TEST(OctreeSceneSplitTest, SmallKeptAndSharedObjectsStayWhole) {
    OctreeScene scene;
    scene.add(objectOf(makeMesh(trianglesAt(Vec3(0, 0, 0), 10)), "bench"));
    scene.add(objectOf(makeMesh(fourClusters()), "pPlane1"));
    // At 1200 triangles this mesh is over the limit, so sharing is the only thing that keeps
    // "left" and "right" whole.
    zelvanor::geometry::Mesh* shared = makeMesh(fourClusters());
    scene.add(objectOf(shared, "left"));
    scene.add(objectOf(shared, "right"));
    auto keepWater = [](ISceneObject& object) { return object.getName() == "pPlane1"; };
    EXPECT_EQ(scene.splitLargeObjects(500, keepWater), 0u);
    std::vector<std::string> names;
    for (ISceneObject* object : *scene.getAllObjects()) names.push_back(object->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"bench", "pPlane1", "left", "right"}));
}

TEST(OctreeSceneSplitTest, PiecesTakeTheObjectsPlaceInTheList) {
    OctreeScene scene;
    scene.add(objectOf(makeMesh(trianglesAt(Vec3(0, 0, 0), 10)), "first"));
    scene.add(objectOf(makeMesh(fourClusters()), "terrain"));
    scene.add(objectOf(makeMesh(trianglesAt(Vec3(0, 0, 0), 10)), "last"));
    scene.splitLargeObjects(500, keepNothing);
    auto& all = *scene.getAllObjects();
    // Four pieces between two untouched objects. A lookup by the old name now finds the first
    // piece.
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front()->getName(), "first");
    EXPECT_EQ(all.back()->getName(), "last");
    EXPECT_EQ(scene.getObject("terrain"), all[1]);
}

}  // namespace
