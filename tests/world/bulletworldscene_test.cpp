/*
 * Checks how BulletWorld turns an OctreeScene into bodies, as opposed to being handed triangle
 * lists directly. A test fills the scene, then buildWithCharacter attaches it, builds the world
 * and adds the character last, because a build drops any character already present. What became a
 * body is then judged by where the character comes to rest.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/mesh.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/vertexdata.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "support/case_name.h"
#include "world/bulletworld.h"

namespace zelvanor {
namespace world {
namespace {

using math::Vec3;

// A square [-10, 10] x [-10, 10] at height 0 split in two triangle groups (x < 0 and x > 0).
scene::SceneObject* makeFloor(const std::string& name, float height) {
    auto* mesh = new geometry::Mesh();
    // Two rows of three vertices: 0, 1, 2 at z = -10 and 3, 4, 5 at z = 10, with x running -10, 0,
    // 10 in each row.
    mesh->getVertexData()->setAttribute(
        0, {{-10, 0, -10}, {0, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {0, 0, 10}, {10, 0, 10}});
    // Vertices 1 and 4 lie at x = 0 and are used by both halves; only the first half uses 0 and 3,
    // only the second 2 and 5.
    const render::IndexList halves[] = {{0, 1, 4, 0, 4, 3}, {1, 2, 5, 1, 5, 4}};
    int id = 0;
    for (const render::IndexList& indices : halves) {
        materials::MaterialGroup group;
        group.setMaterialId(id++);
        group.setIndices(indices);
        mesh->addMaterialGroup(&group);
    }
    auto* object = new scene::SceneObject();
    object->setName(name);
    object->setRenderable(mesh);
    object->setTransform(new math::SimpleTransform());
    // The vertices stay at height 0 and the height goes into the transform alone, so a world that
    // ignored the transform would put each floor at 0.
    object->getTransform()->setTranslation(0.0f, height, 0.0f);
    return object;
}

class BulletWorldSceneTest : public ::testing::Test {
protected:
    // The scene has to be filled before this call, since build makes the bodies from what the
    // scene holds at that time.
    void buildWithCharacter(const Vec3& start) {
        world.setScene(&scene);
        world.build();
        character.setTransform(new math::SimpleTransform());
        character.getTransform()->setTranslation(start);
        world.addCharacter(80.0f, &character, "MainCamera", Vec3(0.3f, 1.1f, 0.5f));
    }
    void run(int steps) {
        for (int i = 0; i < steps; ++i) world.update();
    }
    float height() { return character.getTransform()->getTranslation().y; }

    scene::OctreeScene scene;
    scene::SceneObject character;
    // Declared last and so destroyed first, while the scene and the character it was given still
    // exist.
    BulletWorld world;
};

// Each half of the floor is its own body, placed by the object's transform.
struct FloorHalf {
    const char* name;
    // Where the character starts: -5 and 5 are the middles of the two halves, well away from the
    // shared edge at x = 0.
    float x;
};

class FloorHalfTest : public BulletWorldSceneTest,
                      public ::testing::WithParamInterface<FloorHalf> {};

TEST_P(FloorHalfTest, CharacterStandsOnEveryMaterialGroup) {
    scene.add(makeFloor("ground", 3.0f));
    buildWithCharacter(Vec3(GetParam().x, 5.0f, 0.0f));
    run(240);
    // The usual resting range of 0.05 to 0.6 above a floor, moved up by the floor's height of 3.
    EXPECT_GT(height(), 3.05f);
    EXPECT_LT(height(), 3.6f);
}

INSTANTIATE_TEST_SUITE_P(Halves, FloorHalfTest,
                         ::testing::Values(FloorHalf{"West", -5.0f}, FloorHalf{"East", 5.0f}),
                         orvant::test::CaseName());

struct WaterCase {
    const char* name;
    const char* planeName;
    // Whether removing "water" is expected to take the plane from under the character.
    bool floorGoesAway;
};

class WaterPlaneTest : public BulletWorldSceneTest,
                       public ::testing::WithParamInterface<WaterCase> {};

TEST_P(WaterPlaneTest, OnlyTheRiverPlaneBecomesTheWaterBody) {
    scene.add(makeFloor("riverbed", -5.0f));
    scene.add(makeFloor(GetParam().planeName, 0.0f));
    buildWithCharacter(Vec3(5.0f, 1.0f, 0.0f));
    run(60);
    // The character must stand on the plane first, or its later height would say nothing about the
    // removal.
    ASSERT_GT(height(), 0.0f);
    world.removeBody("water");
    run(120);
    // One comparison serves both cases. Without the plane the character falls 5 units in about a
    // second and rests between -4.95 and -4.4, below the limit; with the plane still there it
    // stays above 0.
    EXPECT_EQ(GetParam().floorGoesAway, height() < -4.0f) << height();
}

INSTANTIATE_TEST_SUITE_P(Planes, WaterPlaneTest,
                         ::testing::Values(WaterCase{"River", "pPlane1", true},
                                           WaterCase{"OtherPlane", "pPlane2", false}),
                         orvant::test::CaseName());

TEST_F(BulletWorldSceneTest, ObjectsWithoutUsableTrianglesGetNoBody) {
    // This object has a transform but no renderable, so there are no triangles to take.
    auto* bare = new scene::SceneObject();
    bare->setTransform(new math::SimpleTransform());
    scene.add(bare);
    scene::SceneObject* broken = makeFloor("broken", 1.0f);
    // Group 0 is the half with x < 0. Its third index becomes 99 although the vertices are
    // numbered 0 to 5. The other half stays valid, and the character starts at x = -5, above the
    // broken one.
    broken->getRenderable()->getMaterialGroups(-1)[0]->getIndexData()->editIndexList()[2] = 99;
    scene.add(broken);
    scene.add(makeFloor("ground", 0.0f));
    buildWithCharacter(Vec3(-5.0f, 2.0f, 0.0f));
    run(240);
    // The broken half is skipped; the character falls past it onto the ground.
    EXPECT_GT(height(), 0.05f);
    EXPECT_LT(height(), 0.6f);
}

TEST_F(BulletWorldSceneTest, RebuildDropsTheCharacterUntilItIsAddedAgain) {
    scene.add(makeFloor("ground", 0.0f));
    buildWithCharacter(Vec3(0.0f, 4.0f, 0.0f));
    world.build();
    run(30);
    // Exact equality shows that the transform was not touched in these 30 steps: a character still
    // in the world would have fallen by more than a unit.
    EXPECT_EQ(4.0f, height());
    world.addCharacter(80.0f, &character, "MainCamera", Vec3(0.3f, 1.1f, 0.5f));
    run(240);
    EXPECT_LT(height(), 0.6f);
}

TEST_F(BulletWorldSceneTest, EmptySceneStillSimulatesAndRecoversTheWalker) {
    buildWithCharacter(Vec3(0.0f, 10.0f, 0.0f));
    float lowest = 10.0f;
    // Free fall for these 20 seconds would cover about 2000 units. A lowest height above -1100
    // therefore shows that the character was put back on the way.
    for (int i = 0; i < 1200; ++i) {
        world.update();
        lowest = std::min(lowest, height());
    }
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(lowest, -1100.0f);
}

}  // namespace
}  // namespace world
}  // namespace zelvanor
