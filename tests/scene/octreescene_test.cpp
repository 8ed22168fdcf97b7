/*
 * Exercises OctreeScene from the outside: materials, cameras and lights, culling, and the rules
 * for build() and compile(). Objects start in a flat list; build() moves them into octree nodes,
 * and objects added afterwards stay flat beside the nodes, so both kinds can appear in the lists
 * the scene returns. Where a call must be refused, the test opens a LogCapture first and reads the
 * message back from it.
 */
#include "scene/octreescene.h"

#include <gtest/gtest.h>

#include <memory>

#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/materiallibrarymanager.h"
#include "math/simpletransform.h"
#include "render/frustum.h"
#include "scene/camera.h"
#include "scene/light.h"
#include "scene/octree.h"
#include "scene/octreenode.h"
#include "scene/sceneobject.h"
#include "scene/scenerenderer.h"
#include "scene_fixtures.h"
#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using scenetest::makeMesh;
using scenetest::trianglesAt;
using zelvanor::materials::Material;
using zelvanor::math::Vec3;
using zelvanor::render::Frustum;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;
using zelvanor::scene::SceneObject;

SceneObject* objectAt(const std::vector<Vec3>& corners, const std::string& name) {
    auto* object = new SceneObject();
    object->setName(name);
    object->setRenderable(makeMesh(corners));
    object->setTransform(new zelvanor::math::SimpleTransform());
    return object;
}

// The cube -1..1: the view volume of the identity matrix.
Frustum unitFrustum() {
    zelvanor::math::Mat4 identity;
    Frustum frustum;
    frustum.extractPlanes(identity.data());
    return frustum;
}

Material named(const std::string& name) {
    Material material;
    material.setName(name);
    return material;
}

TEST(OctreeSceneTest, VisibleObjectsReuseOneListAndKeepTouchingBoxes) {
    OctreeScene scene;
    Frustum frustum = unitFrustum();
    // The pointer is kept to compare it with the next answer. Both calls fill the same list, so a
    // caller who needs an earlier result after another cull has to copy it.
    auto* first = scene.getVisibleObjects(&frustum, nullptr);
    EXPECT_TRUE(first->empty());
    scene.add(objectAt(trianglesAt(Vec3(0, 0, 0), 1), "inside"));
    // This box covers x from 1 to 2 and meets the view cube only in the plane x = 1. Contact alone
    // is enough to keep it.
    scene.add(objectAt({Vec3(1, 0, 0), Vec3(2, 0, 0), Vec3(2, 1, 0)}, "touching"));
    scene.add(objectAt(trianglesAt(Vec3(5, 5, 5), 1), "outside"));
    auto* second = scene.getVisibleObjects(&frustum, nullptr);
    EXPECT_EQ(first, second);
    ASSERT_EQ(2u, second->size());
    EXPECT_EQ("inside", (*second)[0]->getName());
    EXPECT_EQ("touching", (*second)[1]->getName());
    // The scene box takes in culled objects too: 5 plus the 0.01 size of the triangles.
    EXPECT_EQ(Vec3(5.01f, 5.01f, 5.01f), *scene.getBoundingBox()->getMax());
}

TEST(OctreeSceneTest, MaterialsByName) {
    OctreeScene scene;
    EXPECT_EQ(0, scene.addMaterial(named("stone")));
    EXPECT_EQ(1, scene.addMaterial(named("water")));
    Material again = named("stone");
    again.setRenderOrder(2);
    // A name already present returns the existing index and the new material is dropped, so render
    // order 2 does not reach material 0 and the count stays at 2.
    EXPECT_EQ(0, scene.addMaterial(again));
    EXPECT_EQ(2, scene.getNumMaterials());
    EXPECT_EQ(0, scene.getMaterial(0)->getRenderOrder());
    EXPECT_STREQ("water", scene.getMaterialName(1));
    EXPECT_EQ(1, scene.getMaterialIndex("water"));
    EXPECT_EQ(-1, scene.getMaterialIndex("Water"));
    Material* stone = scene.getMaterial(0);
    // Callers hold on to Material pointers, so the twenty additions must not move the materials
    // already stored.
    for (int i = 0; i < 20; ++i) scene.addMaterial(named("m" + std::to_string(i)));
    EXPECT_EQ(stone, scene.getMaterial(0));
}

TEST(OctreeSceneTest, MaterialByIdGoesThroughThePassMap) {
    auto& manager = zelvanor::materials::MaterialLibraryManager::instance();
    auto* library = new zelvanor::materials::MaterialLibrary();
    library->setName(" Pass #41");
    library->add(new Material(named("Granite")));
    // The manager is a shared instance and this test does not unregister the library, so the
    // library's name should stay unique among tests in the same program.
    manager.registerLibrary(library);

    OctreeScene scene;
    scene.addMaterial(named("stone"));
    scene.addMaterial(named("wood"));
    scene.setMaterialLibraries(&manager);
    // The map leads from a material id to a library name and a material name; both must match for
    // the library's material to be used.
    scene.getMaterialMap()[0] = {" Pass #41", "Granite"};
    EXPECT_EQ(library->get("Granite"), scene.getMaterialById(0));
    // Without a map entry the scene's own material stands in.
    EXPECT_EQ(scene.getMaterial(1), scene.getMaterialById(1));
    // Id 7 has neither a map entry nor a material of the scene.
    EXPECT_EQ(nullptr, scene.getMaterialById(7));

    scene.setMaterialsEnabled(false);
    // Switching acts on the material that each id resolves to. Id 0 leads to "Granite", so the
    // scene's own "stone" stays enabled, while the unmapped id 1 switches "wood" itself.
    EXPECT_EQ(0, library->get("Granite")->getEnabled());
    EXPECT_EQ(0, scene.getMaterial(1)->getEnabled());
    EXPECT_EQ(1, scene.getMaterial(0)->getEnabled());
}

TEST(OctreeSceneTest, BuildMovesObjectsIntoTheOctreeOnce) {
    LogCapture log;
    OctreeScene scene;
    scene.add(objectAt(trianglesAt(Vec3(1, 1, 1), 25001), "big"));
    scene.add(objectAt(trianglesAt(Vec3(-1, -1, -1), 1), "small"));
    EXPECT_EQ("big", scene.getObject("big")->getName());
    EXPECT_TRUE(scene.build());

    auto* all = scene.getAllObjects();
    // The root and two children, since the clusters fall into opposite octants and "small" arrives
    // with 25001 triangles already in the root.
    ASSERT_EQ(3u, all->size());
    EXPECT_EQ(scene.getOctree()->getRoot(), (*all)[0]);
    EXPECT_EQ(nullptr, scene.getObject("big"));
    // Nodes cannot be found by name, not even under "default", the name a new SceneObject carries.
    EXPECT_EQ(nullptr, scene.getObject("default"));

    // A second build is refused and logged, and the existing nodes stay as they were.
    EXPECT_FALSE(scene.build());
    EXPECT_EQ(3u, scene.getAllObjects()->size());
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("[CRITICAL]"));
    EXPECT_NE(std::string::npos, text.find(":The compile/build command has already been invoke\n"));
}

// An object added after the build stays flat: the culling answer lists nodes before it, the
// list of everything lists it before the nodes.
TEST(OctreeSceneTest, FlatObjectsAndNodesKeepTheirOrder) {
    OctreeScene scene;
    scene.add(objectAt(trianglesAt(Vec3(0.5f, 0.5f, 0.5f), 1), "built"));
    ASSERT_TRUE(scene.build());
    scene.add(objectAt(trianglesAt(Vec3(-0.5f, -0.5f, -0.5f), 1), "late"));
    // One triangle is far below the split limit, so the octree is its root alone and each list has
    // exactly two entries.
    ISceneObject* root = scene.getOctree()->getRoot();
    ISceneObject* late = scene.getObject("late");

    Frustum frustum = unitFrustum();
    auto* visible = scene.getVisibleObjects(&frustum, nullptr);
    ASSERT_EQ(2u, visible->size());
    EXPECT_EQ(root, (*visible)[0]);
    EXPECT_EQ(late, (*visible)[1]);

    auto* all = scene.getAllObjects();
    ASSERT_EQ(2u, all->size());
    EXPECT_EQ(late, (*all)[0]);
    EXPECT_EQ(root, (*all)[1]);
}

TEST(OctreeSceneTest, SecondCompileIsRefused) {
    LogCapture log;
    OctreeScene scene;
    EXPECT_TRUE(scene.compile());
    EXPECT_FALSE(scene.compile());
    EXPECT_NE(std::string::npos, log.text().find("already been invoke"));
}

TEST(OctreeSceneTest, BuildAfterCompileIsRefusedAndKeepsTheObjects) {
    LogCapture log;
    OctreeScene scene;
    ASSERT_TRUE(scene.compile());
    // Adding still works after compile(); only the build is refused.
    scene.add(objectAt(trianglesAt(Vec3(1, 1, 1), 2), "wall"));
    EXPECT_FALSE(scene.build());
    // The refusal has to come before objects leave the flat list, or "wall" would be lost with no
    // octree to hold it.
    EXPECT_EQ("wall", scene.getObject("wall")->getName());
    EXPECT_EQ(nullptr, scene.getOctree());
    EXPECT_NE(std::string::npos, log.text().find("[ERROR]"));
    EXPECT_NE(std::string::npos, log.text().find("Cannot build the octree of a compiled scene"));
}

TEST(OctreeSceneTest, CamerasLightsAndTheDrawHook) {
    OctreeScene scene;
    zelvanor::scene::Camera main("MainCamera"), sun("SunCamera");
    scene.addCamera(&main);
    scene.addCamera(&sun);
    // The same address comes back, so the scene keeps the caller's pointer and not a copy. Names
    // are matched with case.
    EXPECT_EQ(&sun, scene.getCamera("SunCamera"));
    EXPECT_EQ(nullptr, scene.getCamera("suncamera"));
    EXPECT_EQ(2u, scene.getCameras()->size());
    zelvanor::scene::Light light;
    light.name = "Sun";
    scene.addLight(&light);
    EXPECT_EQ(&light, scene.getLight("Sun"));
    EXPECT_EQ(nullptr, scene.getLight("Moon"));
    EXPECT_EQ("Octree", scene.getTypeName());

    struct Recorder : zelvanor::scene::ISceneRenderer {
        void renderScene(zelvanor::scene::IScene* scene) override { drawn = scene; }
        zelvanor::scene::IScene* drawn = nullptr;
    } recorder;
    // Without a renderer, drawing must simply do nothing. With one set, the scene passes itself to
    // renderScene().
    scene.draw();
    scene.setRenderer(&recorder);
    scene.draw();
    EXPECT_EQ(&scene, recorder.drawn);
}

}  // namespace
