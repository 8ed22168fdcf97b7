// Culling throughput: boxes tested against a camera's view volume per second, through an octree
// and through a flat object list of the same size.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "geometry/boundingbox.h"
#include "math/simpletransform.h"
#include "render/frustum.h"
#include "scene/camera.h"
#include "scene/octreenode.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "scene/viewport.h"

namespace {

using zelvanor::geometry::BoundingBox;
using zelvanor::math::Vec3;
using zelvanor::render::Frustum;
using zelvanor::scene::Camera;
using zelvanor::scene::OctreeNode;
using zelvanor::scene::OctreeScene;
using zelvanor::scene::SceneObject;

constexpr int kNodes = 10000;
constexpr float kTownHalfSize = 1000.0f;

// A walker's view over the town: eye height 10, looking diagonally across it.
struct WalkerView {
    // The camera is given the address of this member, so a view is used where it was made and not
    // copied.
    zelvanor::Viewport viewport;
    Camera camera{"MainCamera"};
    Frustum frustum;

    WalkerView() {
        viewport.setSize(1024, 768);
        camera.setViewport(&viewport);
        camera.setPerspective(60.0f, 0.1f, 1000.0f);
        // The direction has unit length, as 0.7071 squared is about one half, and points midway
        // between +x and -z.
        camera.setCamera(Vec3(0, 10, 0), Vec3(0.7071f, 0, -0.7071f), Vec3(0, 1, 0));
        camera.getProjectionTransform();
        camera.getViewTransform();
        // Comes last, because the planes are taken from the matrix that the viewport, perspective
        // and camera settings above determine.
        frustum.extractPlanes(camera.getViewProjectionTransform()->getMatrix()->data());
    }
};

// An octree of kNodes nodes filled breadth first from a root over the whole town.
std::unique_ptr<OctreeNode> buildTree() {
    BoundingBox town(Vec3(-kTownHalfSize, -kTownHalfSize, -kTownHalfSize),
                     Vec3(kTownHalfSize, kTownHalfSize, kTownHalfSize));
    auto root = std::make_unique<OctreeNode>(nullptr, town, 0, 0);
    // Nodes in the order they were made; entry i receives its children before entry i + 1. With
    // eight children each, the first five levels hold 1 + 8 + 64 + 512 + 4096 = 4681 nodes, and
    // the remaining 5319 fall on a sixth.
    std::vector<OctreeNode*> queue{root.get()};
    int count = 1;
    for (std::size_t i = 0; count < kNodes; ++i) {
        // Checks the count as well, so the tree stops at exactly kNodes even in the middle of a
        // parent.
        for (int k = 0; k < OctreeNode::kChildren && count < kNodes; ++k, ++count) {
            queue.push_back(queue[i]->createChild(k));
        }
    }
    return root;
}

// The boxes a visibility query tests: a node's children only when the node is not outside.
long long boxesTested(OctreeNode* node, const Frustum& frustum) {
    // The node's own box counts even when it is outside, because it took a test to find that out.
    // A visible root with eight children that are all outside gives 9.
    long long tested = 1;
    if (frustum.testBox(node->getBoundingVolume()) == Frustum::kOutside) return tested;
    for (int k = 0; k < OctreeNode::kChildren; ++k) {
        if (OctreeNode* child = node->getChild(k)) tested += boxesTested(child, frustum);
    }
    return tested;
}

void BM_VisibleOctreeNodes(benchmark::State& state) {
    WalkerView view;
    // No objects are put into the tree, so the time is that of the walk and its box tests, not of
    // collecting results.
    std::unique_ptr<OctreeNode> root = buildTree();
    std::vector<zelvanor::scene::ISceneObject*> visible;
    for (auto _ : state) {
        // Keeps the vector's capacity, so its memory is reused between iterations.
        visible.clear();
        root->collectVisible(visible, &view.frustum, &view.camera);
        benchmark::DoNotOptimize(visible.data());
    }
    // Counted once after the loop, outside the time. The figure is right only while boxesTested()
    // follows the same path as collectVisible().
    state.SetItemsProcessed(state.iterations() * boxesTested(root.get(), view.frustum));
    state.SetLabel("boxes tested per second");
}
BENCHMARK(BM_VisibleOctreeNodes);

void BM_VisibleFlatObjects(benchmark::State& state) {
    WalkerView view;
    OctreeScene scene;
    const int side = 100;
    // 2000 / 100 = 20 units, so the boxes tile the town edge to edge. Object 101 starts at x =
    // -980, z = -980.
    const float cell = 2.0f * kTownHalfSize / side;
    for (int i = 0; i < side * side; ++i) {
        const float x = -kTownHalfSize + cell * (i % side);
        const float z = -kTownHalfSize + cell * (i / side);
        auto* object = new SceneObject();
        object->setTransform(new zelvanor::math::SimpleTransform());
        object->setBoundingVolume(new BoundingBox(Vec3(x, 0, z), Vec3(x + cell, 15, z + cell)));
        scene.add(object);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.getVisibleObjects(&view.frustum, &view.camera));
    }
    // All 10 000 objects count as tested, as many as the tree has nodes.
    state.SetItemsProcessed(state.iterations() * side * side);
    state.SetLabel("boxes tested per second");
}
BENCHMARK(BM_VisibleFlatObjects);

}  // namespace
