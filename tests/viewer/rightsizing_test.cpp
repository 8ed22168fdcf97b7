#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "geometry/mesh.h"
#include "loader/piececachefile.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/vertexdata.h"
#include "scene/iscene.h"
#include "scene/sceneobject.h"
#include "support/temp_files.h"
#include "viewer/viewerscene.h"
#include "world/bulletworld.h"
#include "world/treecachefile.h"

namespace zelvanor {
namespace {

// A scene file of one floor of 64 × 64 squares (8192 triangles): large enough to be cut.
std::string writeLargeFloor(const orvant::test::TempDir& dir) {
    Engine engine;
    EXPECT_TRUE(engine.init(false, ""));
    constexpr int kSide = 64;
    render::AttributeList corners;
    for (int z = 0; z <= kSide; ++z) {
        for (int x = 0; x <= kSide; ++x) corners.push_back({float(x), 0.0f, float(z)});
    }
    render::IndexList indices;
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            const unsigned a = z * (kSide + 1) + x, b = a + 1, c = a + kSide + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    auto* mesh = new geometry::Mesh();
    mesh->getVertexData()->setAttribute(0, corners);
    materials::MaterialGroup group;
    group.setIndices(indices);
    mesh->addMaterialGroup(&group);
    auto* floor = new scene::SceneObject();
    floor->setName("floor");
    floor->setRenderable(mesh);
    floor->setTransform(new math::SimpleTransform());
    engine.getScene()->add(floor);
    const std::string path = dir.file("town.cbo");
    EXPECT_TRUE(engine.saveScene("CBO", path));
    return path;
}

world::BulletWorld::CacheFigures startCutting(const std::string& path, std::size_t& objects) {
    Engine engine;
    EXPECT_TRUE(engine.init(false, ""));
    EXPECT_TRUE(engine.loadFile(path));
    viewer::rightSizeObjects(engine);
    objects = engine.getScene()->getAllObjects()->size();
    engine.getWorld()->build();
    return static_cast<world::BulletWorld*>(engine.getWorld())->cacheFigures();
}

// The pieces of a cut object keep their collision trees with the file the object came from: a
// second start reads every tree the first built (it used to build them all again, and could
// take a freed object's place in the file for a new piece's).
TEST(RightSizingTest, PiecesKeepTheirCollisionTreesBesideTheirFile) {
    orvant::test::TempDir dir;
    const std::string town = writeLargeFloor(dir);
    std::size_t pieces = 0;
    const world::BulletWorld::CacheFigures first = startCutting(town, pieces);
    EXPECT_GT(pieces, 1u) << "the floor is cut";
    EXPECT_EQ(static_cast<int>(pieces), first.treesBuilt);
    EXPECT_EQ(1, first.filesWritten);

    const world::BulletWorld::CacheFigures second = startCutting(town, pieces);
    EXPECT_EQ(first.treesBuilt, second.treesRead);
    EXPECT_EQ(0, second.treesBuilt);
}

struct CutStart {
    PieceCacheFigures pieces;
    world::BulletWorld::CacheFigures trees;
    std::size_t objects = 0;
};

CutStart startCuttingWhileLoading(const std::string& path) {
    Engine engine;
    EXPECT_TRUE(engine.init(false, ""));
    viewer::cutWhileLoading(engine);
    EXPECT_TRUE(engine.loadFile(path));
    viewer::rightSizeObjects(engine);
    engine.getWorld()->build();
    return {engine.pieceCacheFigures(),
            static_cast<world::BulletWorld*>(engine.getWorld())->cacheFigures(),
            engine.getScene()->getAllObjects()->size()};
}

// Cut while loading, the pieces are kept beside the file with their collision trees: a second
// start reads both, and ends with the same objects as a start that cut after loading.
TEST(RightSizingTest, ASecondStartReadsThePiecesAndTheirTrees) {
    orvant::test::TempDir dir;
    const std::string town = writeLargeFloor(dir);
    std::size_t cutAfter = 0;
    startCutting(town, cutAfter);
    std::filesystem::remove(world::treecache::pathFor(town));

    const CutStart first = startCuttingWhileLoading(town);
    EXPECT_EQ(cutAfter, first.objects);
    EXPECT_EQ(1, first.pieces.filesWritten);
    EXPECT_EQ(static_cast<int>(cutAfter), first.trees.treesBuilt);

    const CutStart second = startCuttingWhileLoading(town);
    EXPECT_EQ(cutAfter, second.objects);
    EXPECT_EQ(1, second.pieces.filesRead);
    EXPECT_EQ(first.trees.treesBuilt, second.trees.treesRead);
    EXPECT_EQ(0, second.trees.treesBuilt);
}

// A piece cache met in the data folder is no town file: loading it adds nothing and fails nothing.
TEST(RightSizingTest, ThePieceCacheItselfLoadsAsNothing) {
    orvant::test::TempDir dir;
    const std::string town = writeLargeFloor(dir);
    startCuttingWhileLoading(town);
    ASSERT_TRUE(std::filesystem::exists(piececache::pathFor(town)));
    Engine engine;
    ASSERT_TRUE(engine.init(false, ""));
    viewer::cutWhileLoading(engine);
    EXPECT_TRUE(engine.loadFile(piececache::pathFor(town)));
    EXPECT_TRUE(engine.getScene()->getAllObjects()->empty());
}

}  // namespace
}  // namespace zelvanor
