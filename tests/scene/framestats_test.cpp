/*
 * Checks the counters that culling leaves in the shared frameStats() object: flat objects add to
 * objectsTested, octree nodes to nodesTested. The counters belong to no scene, so each test resets
 * them after its scene is set up and just before the culling calls it measures.
 */
#include "render/framestats.h"

#include <gtest/gtest.h>

#include "math/mat4.h"
#include "math/simpletransform.h"
#include "render/frustum.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "scene_fixtures.h"

namespace {

using scenetest::makeMesh;
using scenetest::trianglesAt;
using zelvanor::math::Vec3;
using zelvanor::render::FrameStats;
using zelvanor::render::frameStats;
using zelvanor::render::Frustum;
using zelvanor::scene::OctreeScene;
using zelvanor::scene::SceneObject;

SceneObject* objectAt(const Vec3& where, int triangles) {
    auto* object = new SceneObject();
    object->setRenderable(makeMesh(trianglesAt(where, triangles)));
    object->setTransform(new zelvanor::math::SimpleTransform());
    return object;
}

Frustum unitFrustum() {
    zelvanor::math::Mat4 identity;
    Frustum frustum;
    frustum.extractPlanes(identity.data());
    return frustum;
}

TEST(FrameStatsTest, FlatObjectsAreCountedWhetherSeenOrNot) {
    OctreeScene scene;
    scene.add(objectAt(Vec3(0, 0, 0), 1));
    scene.add(objectAt(Vec3(9, 9, 9), 1));
    Frustum frustum = unitFrustum();
    frameStats().reset();
    scene.getVisibleObjects(&frustum, nullptr);
    scene.getVisibleObjects(&frustum, nullptr);
    // Two objects in two culling calls make 4. The object at (9, 9, 9) is outside the cube -1..1
    // and still counts, and the second call adds to the first.
    EXPECT_EQ(4u, frameStats().objectsTested);
    EXPECT_EQ(0u, frameStats().nodesTested);
}

TEST(FrameStatsTest, EveryOctreeNodeReachedIsCounted) {
    OctreeScene scene;
    scene.add(objectAt(Vec3(1, 1, 1), 25001));
    scene.add(objectAt(Vec3(-1, -1, -1), 1));
    ASSERT_TRUE(scene.build());
    const std::size_t nodes = scene.getAllObjects()->size();
    // The second add finds 25001 triangles already there, so the root splits and there are nodes
    // below it to count.
    ASSERT_GT(nodes, 1u);
    Frustum frustum = unitFrustum();
    frameStats().reset();
    scene.getVisibleObjects(&frustum, nullptr);
    EXPECT_EQ(nodes, frameStats().nodesTested);
    EXPECT_EQ(0u, frameStats().objectsTested);
}

}  // namespace
