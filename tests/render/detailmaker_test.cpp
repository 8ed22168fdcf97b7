/*
 * Checks that detail levels are made a share at a time across repeated calls, so the work for a
 * large scene is spread out. Scenes are filled with identical grounds, makeSome is called with a
 * triangle budget, and the objects whose first material group has received levels are counted. The
 * maker keeps its progress between calls, so a test uses one maker and one scene throughout.
 */
#include "render/detailmaker.h"

#include <gtest/gtest.h>

#include "detail_fixtures.h"
#include "geometry/mesh.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/detaillevels.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"

namespace {

using zelvanor::render::DetailMaker;
using zelvanor::scene::OctreeScene;

// A ground of 2 × 16 × 16 = 512 triangles.
zelvanor::scene::SceneObject* ground() {
    const detailtest::Grid g = detailtest::grid(16, detailtest::bumpy);
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->getVertexData()->setAttribute(0, g.positions);
    zelvanor::materials::MaterialGroup group;
    group.setIndices(g.indices);
    mesh->addMaterialGroup(&group);
    auto* object = new zelvanor::scene::SceneObject();
    object->setRenderable(mesh);
    object->setTransform(new zelvanor::math::SimpleTransform());
    return object;
}

int objectsWithLevels(OctreeScene& scene) {
    int made = 0;
    for (zelvanor::scene::ISceneObject* object : *scene.getAllObjects()) {
        // A group without levels returns null here, which is how finished objects are told from
        // waiting ones.
        if (object->getRenderable()->getMaterialGroups(-1)[0]->getDetailLevels()) ++made;
    }
    return made;
}

TEST(DetailMakerTest, MakesAShareOfTheLevelsPerCallUntilAllAreMade) {
    OctreeScene scene;
    for (int i = 0; i < 5; ++i) scene.add(ground());
    DetailMaker maker;
    // One ground of 512 triangles leaves part of the budget of 1000, so a second is taken; two
    // exceed it and the call stops there.
    EXPECT_FALSE(maker.makeSome(scene, 1000));
    EXPECT_EQ(2, objectsWithLevels(scene)) << "512 + 513 triangles taken, then the share is spent";
    EXPECT_FALSE(maker.makeSome(scene, 1000));
    EXPECT_EQ(4, objectsWithLevels(scene));
    // The result is left unchecked, as the call may or may not notice that the fifth ground was
    // the last. The next call must report the end.
    maker.makeSome(scene, 1000);
    EXPECT_EQ(5, objectsWithLevels(scene));
    EXPECT_TRUE(maker.makeSome(scene, 1000));
    const auto* levels =
        (*scene.getAllObjects())[0]->getRenderable()->getMaterialGroups(-1)[0]->getDetailLevels();
    // A levels object can exist with an empty list, so the count above does not prove that
    // anything was simplified.
    EXPECT_FALSE(levels->getLevels().empty());
}

TEST(DetailMakerTest, WalksAgainWhenTheSceneGetsObjects) {
    OctreeScene scene;
    scene.add(ground());
    DetailMaker maker;
    while (!maker.makeSome(scene, 100)) {
    }
    scene.add(ground());
    // The maker had already reported the end, so a false here shows that it noticed the new
    // object. The ground exceeds the budget of 100 on its own and is still completed within these
    // two calls.
    EXPECT_FALSE(maker.makeSome(scene, 100));
    EXPECT_TRUE(maker.makeSome(scene, 100));
    EXPECT_EQ(2, objectsWithLevels(scene));
}

}  // namespace
