#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "geometry/mesh.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/vertexdata.h"
#include "scene/iscene.h"
#include "scene/sceneobject.h"
#include "support/temp_files.h"
#include "world/bulletworld.h"
#include "world/treecachefile.h"

namespace {

using zelvanor::Engine;
using zelvanor::world::BulletWorld;

// A scene file of one floor.
std::string writeTownFile(const orvant::test::TempDir& dir) {
    Engine engine;
    EXPECT_TRUE(engine.init(false, ""));
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->getVertexData()->setAttribute(
        0, {{-10, 0, -10}, {0, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {0, 0, 10}, {10, 0, 10}});
    zelvanor::materials::MaterialGroup group;
    group.setIndices({0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4});
    mesh->addMaterialGroup(&group);
    auto* floor = new zelvanor::scene::SceneObject();
    floor->setName("floor");
    floor->setRenderable(mesh);
    floor->setTransform(new zelvanor::math::SimpleTransform());
    engine.getScene()->add(floor);
    const std::string path = dir.file("town.cbo");
    EXPECT_TRUE(engine.saveScene("CBO", path));
    return path;
}

BulletWorld::CacheFigures startOn(const std::string& path) {
    Engine engine;
    EXPECT_TRUE(engine.init(false, ""));
    EXPECT_TRUE(engine.loadFile(path));
    engine.getWorld()->build();
    return static_cast<BulletWorld*>(engine.getWorld())->cacheFigures();
}

// The engine tells the world which objects each file gave, so a second start finds the trees
// of the first beside the file.
TEST(EngineTreeCacheTest, ASecondStartReadsTheTreesTheFirstKeptBesideTheFile) {
    orvant::test::TempDir dir;
    const std::string town = writeTownFile(dir);

    BulletWorld::CacheFigures first = startOn(town);
    EXPECT_GT(first.treesBuilt, 0);
    EXPECT_EQ(1, first.filesWritten);
    EXPECT_TRUE(std::filesystem::exists(zelvanor::world::treecache::pathFor(town)));

    BulletWorld::CacheFigures second = startOn(town);
    EXPECT_EQ(first.treesBuilt, second.treesRead);
    EXPECT_EQ(0, second.treesBuilt);
}

// A cache file met in the data folder is no town file: loading it adds nothing and fails nothing.
TEST(EngineTreeCacheTest, TheCacheFileItselfLoadsAsNothing) {
    orvant::test::TempDir dir;
    const std::string town = writeTownFile(dir);
    startOn(town);
    Engine engine;
    ASSERT_TRUE(engine.init(false, ""));
    EXPECT_TRUE(engine.loadFile(zelvanor::world::treecache::pathFor(town)));
    EXPECT_TRUE(engine.getScene()->getAllObjects()->empty());
}

}  // namespace
