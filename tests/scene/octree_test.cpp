/*
 * Checks how an octree sorts triangles by octant, when a node splits, and which nodes a collection
 * returns, using meshes whose triangles gather at chosen points so that the right octant is known
 * in advance. Some tests feed meshes straight into a single root node; others build a whole octree
 * from scene objects and read its nodes back. A split happens only while a further mesh is
 * arriving, so the tests that need one insert a large mesh first and a small one after it. The
 * last tests cover mesh names, the seed behind them, and triangles with bad indices.
 */
#include "scene/octree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "geometry/boundingbox.h"
#include "math/simpletransform.h"
#include "render/frustum.h"
#include "scene/meshnamer.h"
#include "scene/octreenode.h"
#include "scene/sceneobject.h"
#include "scene_fixtures.h"
#include "support/log_capture.h"

namespace {

using scenetest::makeMesh;
using scenetest::trianglesAt;
using zelvanor::geometry::BoundingBox;
using zelvanor::geometry::Mesh;
using zelvanor::math::Vec3;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::MeshNamer;
using zelvanor::scene::Octree;
using zelvanor::scene::OctreeNode;

// Root box -8..8 on every axis, centre at the origin.
std::unique_ptr<OctreeNode> makeRoot() {
    return std::make_unique<OctreeNode>(nullptr, BoundingBox(Vec3(-8, -8, -8), Vec3(8, 8, 8)), 0,
                                        0);
}

// Takes ownership of the mesh and frees it on return, so what the tests later read from the node
// has to be the node's own copy.
void insert(OctreeNode& node, Mesh* mesh) {
    std::unique_ptr<Mesh> owned(mesh);
    node.insert(owned.get());
}

// A missing node or a node without a mesh counts as 0. The count comes from vertices, not indices,
// so it holds only where each triangle has three vertices of its own; spare vertices would raise
// it.
int triangles(OctreeNode* node) {
    if (!node || !node->getMesh()) return 0;
    return node->getMesh()->getVertexCount() / 3;
}

// The expected numbers add up from the three axes: 1 if x is above the centre, 2 if z is not above
// it, 4 if y is not above it. For example (1, 0, 1) gives 1 + 4 = 5, and the centre itself gives 2
// + 4 = 6.
TEST(OctreeTest, OctantOfPointsAroundTheCentre) {
    auto root = makeRoot();
    struct Case {
        Vec3 p;
        int octant;
    } cases[] = {
        {{-1, 1, 1}, 0},
        {{1, 1, 1}, 1},
        {{-1, 1, -1}, 2},
        {{1, 1, -1}, 3},
        {{-1, -1, 1}, 4},
        {{1, -1, 1}, 5},
        {{-1, -1, -1}, 6},
        {{1, -1, -1}, 7},
        // On a centre plane a coordinate belongs to the low half.
        {{0, 1, 1}, 0},
        {{1, 0, 1}, 5},
        {{1, 1, 0}, 3},
        {{0, 0, 0}, 6},
    };
    for (const Case& c : cases) EXPECT_EQ(c.octant, root->octantOf(c.p)) << c.p.x << c.p.y << c.p.z;
}

// Each child takes half the parent's side on every axis, 16 / 2 = 8. Asking the parent for the
// octant of the child's centre ties the box layout to octantOf, so the two cannot drift apart
// unnoticed.
TEST(OctreeTest, ChildBoxesFollowTheOctantTable) {
    auto root = makeRoot();
    for (int k = 0; k < 8; ++k) {
        OctreeNode* child = root->createChild(k);
        EXPECT_EQ(1, child->getDepth());
        EXPECT_EQ(k, child->getIndex());
        EXPECT_EQ(root.get(), child->getParent());
        // The child's centre lies in octant k of the parent.
        EXPECT_EQ(k, root->octantOf(*child->getBoundingVolume()->getCenter()));
        // A copy, because subtract changes the vector it is called on and must not touch the
        // child's own box.
        Vec3 size = *child->getBoundingVolume()->getMax();
        size.subtract(*child->getBoundingVolume()->getMin());
        EXPECT_EQ(Vec3(8, 8, 8), size);
    }
}

// The node splits only when its mesh already holds more than 25000 triangles as the next mesh
// arrives: 75002 vertices are 25000 triangles by integer division, 75003 are 25001.
TEST(OctreeTest, SplitThresholdCountsTheMeshBeforeTheNewOne) {
    struct Case {
        std::size_t unusedVertices;
        bool splits;
    } cases[] = {{0, false}, {2, false}, {3, true}};
    for (const Case& c : cases) {
        auto root = makeRoot();
        // Even the largest case leaves the node whole here: the node was still empty when this
        // mesh arrived, and the size of the arriving mesh does not count.
        insert(*root, makeMesh(trianglesAt(Vec3(1, 1, 1), 25000), 0, c.unusedVertices));
        EXPECT_FALSE(root->isSplit());
        // A single triangle is enough to trigger the check. With 3 unused vertices the node
        // already holds 75003 / 3 = 25001, one over the limit, and splits; with 2 it stays at
        // 25000 and does not.
        insert(*root, makeMesh(trianglesAt(Vec3(1, 1, 1), 1)));
        EXPECT_EQ(c.splits, root->isSplit()) << c.unusedVertices;
    }
}

TEST(OctreeTest, SplitMovesWholeTrianglesDownAndKeepsStraddlersInTheNode) {
    auto root = makeRoot();
    std::vector<Vec3> corners = trianglesAt(Vec3(1, 1, 1), 25001);
    // Corners in three different octants: this triangle can only stay in the root.
    corners.insert(corners.end(), {Vec3(-1, 1, 1), Vec3(1, -1, 1), Vec3(1, 1, -1)});
    // With the straddler the root now holds 25002 triangles, so the next insert splits it,
    // although that mesh brings only two.
    insert(*root, makeMesh(corners));
    insert(*root, makeMesh(trianglesAt(Vec3(-3, -3, -3), 2)));

    EXPECT_TRUE(root->isSplit());
    EXPECT_EQ(1, triangles(root.get()));
    // This child is over the limit itself but has not split, as no further mesh has reached it.
    EXPECT_EQ(25001, triangles(root->getChild(1)));
    EXPECT_EQ(2, triangles(root->getChild(6)));
    // Children are made only where triangles land, so the other octants stay null, even 0, 3 and
    // 5, which each hold one corner of the straddler.
    for (int k : {0, 2, 3, 4, 5, 7}) EXPECT_EQ(nullptr, root->getChild(k)) << k;

    // Once split, new triangles keep being distributed; a mesh without groups adds nothing.
    insert(*root, makeMesh(trianglesAt(Vec3(-3, -3, -3), 3)));
    // It has positions but no material group, so no indices name them. Its points lie in octant 6;
    // were they counted, child 6 would end with more than 2 + 3 = 5 triangles.
    auto* empty = new Mesh();
    empty->getVertexData()->setAttribute(0, trianglesAt(Vec3(-1, -1, -1), 1));
    insert(*root, empty);
    EXPECT_TRUE(root->isSplit());
    EXPECT_EQ(1, triangles(root.get()));
    EXPECT_EQ(25001, triangles(root->getChild(1)));
    EXPECT_EQ(5, triangles(root->getChild(6)));
    EXPECT_EQ(nullptr, root->getChild(7));
}

// The first mesh has 20000 + 5001 = 25001 triangles in two octants, so the second insert splits
// the root. Child 1 then holds triangles of both materials, and the five of material 3 must keep a
// group of their own with 5 * 3 = 15 indices.
TEST(OctreeTest, MaterialsStaySeparateInNodeMeshes) {
    auto root = makeRoot();
    std::vector<Vec3> corners = trianglesAt(Vec3(1, 1, 1), 20000);
    std::vector<Vec3> elsewhere = trianglesAt(Vec3(-1, -1, -1), 5001);
    corners.insert(corners.end(), elsewhere.begin(), elsewhere.end());
    insert(*root, makeMesh(corners, 0));
    insert(*root, makeMesh(trianglesAt(Vec3(1, 1, 1), 5), 3));
    Mesh* child = root->getChild(1)->getMesh();
    const auto& groups = child->getMaterialGroups(-1);
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ(0, groups[0]->getMaterialId());
    EXPECT_EQ(3, groups[1]->getMaterialId());
    EXPECT_EQ(15, groups[1]->getIndexData()->getIndexCount());
}

// Every corner is the same point, so no split can ever separate these triangles: each one only
// hands them to a single child. Only the depth limit ends this.
TEST(OctreeTest, CoincidentTrianglesStopSplittingAtTheDepthLimit) {
    auto root = makeRoot();
    insert(*root, makeMesh(std::vector<Vec3>(3 * 25001, Vec3(1, 1, 1))));
    insert(*root, makeMesh(std::vector<Vec3>(3, Vec3(1, 1, 1))));
    insert(*root, makeMesh(std::vector<Vec3>(3, Vec3(1, 1, 1))));
    OctreeNode* node = root.get();
    int total = 0;
    // Walks down from the root, adding up each level. One shared point means at most one child per
    // node, so following the last child found misses nothing.
    while (node) {
        total += triangles(node);
        OctreeNode* next = nullptr;
        for (int k = 0; k < 8; ++k) {
            if (node->getChild(k)) next = node->getChild(k);
        }
        node = next;
        if (node) {
            EXPECT_LE(node->getDepth(), OctreeNode::kMaxDepth);
        }
    }
    // 25001 + 1 + 1: no triangle was lost or doubled on the way down.
    EXPECT_EQ(25003, total);
}

class BuiltOctreeTest : public ::testing::Test {
protected:
    // Objects in three octants of the scene box, enough to split the root once.
    void SetUp() override {
        add(makeMesh(trianglesAt(Vec3(1, 1, 1), 25001)));
        add(makeMesh(trianglesAt(Vec3(-1, -1, -1), 2)));
        add(makeMesh(trianglesAt(Vec3(-1, 1, -1), 1)));
        // Its corners fall in octants 6, 1 and 5, so this triangle stays in the root and gives it
        // a mesh after the split. It also stretches the scene box to -2..2, which puts the centre
        // at the origin.
        add(makeMesh({Vec3(-2, -2, -2), Vec3(2, 2, 2), Vec3(2, -2, 2)}));
        std::vector<ISceneObject*> list;
        for (auto& object : objects) list.push_back(object.get());
        octree.build(list);
    }
    void add(Mesh* mesh) {
        meshes.emplace_back(mesh);
        objects.emplace_back(new zelvanor::scene::SceneObject());
        objects.back()->setRenderable(mesh);
        objects.back()->setTransform(new zelvanor::math::SimpleTransform());
    }
    // Members are destroyed in reverse order: the octree first, then the objects, then the meshes
    // they point to. Keep the meshes declared first.
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<ISceneObject>> objects;
    Octree octree;
};

// The objects went in for octants 1, 6 and 2, but the children come out as 1, 2, 6, so the order
// follows the child index and not the insertion.
TEST_F(BuiltOctreeTest, CollectAllIsBreadthFirstInOctantOrder) {
    std::vector<ISceneObject*> all;
    octree.collectAll(all);
    OctreeNode* root = octree.getRoot();
    ASSERT_EQ(4u, all.size());
    EXPECT_EQ(root, all[0]);
    EXPECT_EQ(root->getChild(1), all[1]);
    EXPECT_EQ(root->getChild(2), all[2]);
    EXPECT_EQ(root->getChild(6), all[3]);
    for (ISceneObject* node : all) EXPECT_EQ("OctreeNode", node->getTypeName());
}

TEST_F(BuiltOctreeTest, NodeMeshNamesAreDistinct) {
    std::vector<ISceneObject*> all;
    octree.collectAll(all);
    std::set<std::string> names;
    // The set drops duplicates, so equal sizes mean that no two nodes share a name.
    for (ISceneObject* node : all)
        names.insert(static_cast<OctreeNode*>(node)->getMesh()->getName());
    EXPECT_EQ(all.size(), names.size());
}

TEST_F(BuiltOctreeTest, VisibleNodesAreTestedOneByOne) {
    // A frustum holding only the box x, y, z in 0.5..1.5: the root and child 1 meet it.
    zelvanor::math::Mat4 m;
    // Together with the offset of -2 this maps x to 2x - 2, so 0.5 lands on -1 and 1.5 on 1, the
    // edges of the clip volume. The last element is put back to 1 to keep w at 1.
    m.scale(2.0f);
    for (int r = 0; r < 3; ++r) m.set(3, r, -2.0f);
    m.set(3, 3, 1.0f);
    zelvanor::render::Frustum frustum;
    frustum.extractPlanes(m.data());
    std::vector<ISceneObject*> visible;
    octree.collectVisible(visible, &frustum, nullptr);
    ASSERT_EQ(2u, visible.size());
    EXPECT_EQ(octree.getRoot(), visible[0]);
    EXPECT_EQ(octree.getRoot()->getChild(1), visible[1]);
}

TEST(OctreeTest, NodeWithoutMeshIsSkippedButItsChildrenAreVisited) {
    auto root = makeRoot();
    std::vector<Vec3> corners = trianglesAt(Vec3(1, 1, 1), 20000);
    std::vector<Vec3> elsewhere = trianglesAt(Vec3(-1, -1, -1), 5001);
    corners.insert(corners.end(), elsewhere.begin(), elsewhere.end());
    insert(*root, makeMesh(corners));
    insert(*root, makeMesh(trianglesAt(Vec3(1, 1, 1), 1)));
    // All 25001 triangles of the first mesh fit into child 1 or child 6, so nothing is left for
    // the root to draw.
    ASSERT_EQ(nullptr, root->getMesh());
    zelvanor::math::Mat4 identity;
    // Scaling by 1/16 makes the frustum reach from -16 to 16, well around the root box of -8..8.
    // Nothing is culled, so the root can be absent from the result only for want of a mesh.
    identity.scale(1.0f / 16);
    identity.set(3, 3, 1.0f);
    zelvanor::render::Frustum frustum;
    frustum.extractPlanes(identity.data());
    std::vector<ISceneObject*> visible;
    root->collectVisible(visible, &frustum, nullptr);
    ASSERT_EQ(2u, visible.size());
    EXPECT_EQ(root->getChild(1), visible[0]);
    EXPECT_EQ(root->getChild(6), visible[1]);
}

// One triangle placed twice gives 6 vertices: the first object's from index 0, the second's from
// index 3. The root box must also come from the placed positions, hence its minimum x of -5.
TEST(OctreeTest, ObjectsSharingAMeshEachBringTheirOwnPlacement) {
    std::unique_ptr<Mesh> mesh(makeMesh(trianglesAt(Vec3(0, 0, 0), 1)));
    std::vector<std::unique_ptr<ISceneObject>> objects;
    std::vector<ISceneObject*> list;
    for (float x : {-5.0f, 5.0f}) {
        objects.emplace_back(new zelvanor::scene::SceneObject());
        objects.back()->setRenderable(mesh.get());
        objects.back()->setTransform(new zelvanor::math::SimpleTransform());
        objects.back()->getTransform()->translate(x, 0, 0);
        list.push_back(objects.back().get());
    }
    Octree octree;
    octree.build(list);
    const auto& positions = octree.getRoot()->getMesh()->getVertexData()->getAttribute(0);
    ASSERT_EQ(6u, positions.size());
    EXPECT_EQ(Vec3(-5, 0, 0), positions[0]);
    EXPECT_EQ(Vec3(5, 0, 0), positions[3]);
    EXPECT_EQ(Vec3(-5, 0, 0), *octree.getRoot()->getBoundingVolume()->getMin());
}

// 33000 draws from the 32768 values 0 to 32767 would have to repeat, so the namer must go on
// beyond them; oct32768 is the first name past that range.
TEST(MeshNamerTest, NamesNeverRepeatEvenPastTheGeneratorRange) {
    MeshNamer namer(7);
    std::set<std::string> names;
    for (int i = 0; i < 33000; ++i) names.insert(namer.next());
    EXPECT_EQ(33000u, names.size());
    EXPECT_EQ(1u, names.count("oct32768"));
}

TEST(MeshNamerTest, TheSeedIsSourceDateEpochWhereItHoldsATimeAndTheClockOtherwise) {
    const char* kept = std::getenv("SOURCE_DATE_EPOCH");
    // Copied because the setenv and unsetenv calls below may invalidate the text getenv returned.
    // Afterwards the pointer serves only to tell whether the variable was set.
    const std::string before = kept ? kept : "";
    struct Case {
        const char* epoch;
        long long seed;  // -1: the clock's
    } cases[] = {{"1700000000", 1700000000},
                 {"0", 0},
                 {"", -1},
                 {"12x", -1},
                 {"-5", -1},
                 {" 7", -1},
                 {nullptr, -1}};
    for (const Case& c : cases) {
        if (c.epoch) {
            setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
        } else {
            unsetenv("SOURCE_DATE_EPOCH");
        }
        // The clock may tick during the call, so a clock seed is checked against the times read
        // just before and just after it, not against one value.
        const auto from = static_cast<std::uint32_t>(std::time(nullptr));
        const std::uint32_t seed = MeshNamer::clockSeed();
        const auto to = static_cast<std::uint32_t>(std::time(nullptr));
        const char* shown = c.epoch ? c.epoch : "(unset)";
        if (c.seed >= 0) {
            EXPECT_EQ(static_cast<std::uint32_t>(c.seed), seed) << shown;
        } else {
            EXPECT_TRUE(seed >= from && seed <= to) << shown;
        }
    }
    // Puts the environment back for later tests, keeping unset apart from empty. A failed EXPECT
    // does not leave the test, so this still runs after one.
    if (kept) {
        setenv("SOURCE_DATE_EPOCH", before.c_str(), 1);
    } else {
        unsetenv("SOURCE_DATE_EPOCH");
    }
}

// A triangle naming a vertex its mesh lacks cannot be placed: it is left out, and counted.
TEST(OctreeTest, TrianglesWithIndicesOutOfRangeAreLeftOutWithOneWarning) {
    // Must exist before the build, which is when the warning is logged.
    orvant::test::LogCapture log;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<ISceneObject>> objects;
    std::vector<ISceneObject*> list;
    for (const char* name : {"whole", "torn", "frayed"}) {
        Mesh* mesh = makeMesh(trianglesAt(Vec3(1, 1, 1), 3));
        zelvanor::render::IndexList& indices =
            mesh->getMaterialGroups(-1)[0]->getIndexData()->editIndexList();
        // Each mesh has 9 vertices, so indices 0 to 8 are valid. Entry 4 belongs to the second
        // triangle, so torn loses one. In frayed, entries 0 and 8 spoil the first and third
        // triangles with 9, the smallest invalid index.
        if (std::string(name) == "torn") indices[4] = 99;
        if (std::string(name) == "frayed") indices[0] = indices[8] = 9;
        meshes.emplace_back(mesh);
        objects.emplace_back(new zelvanor::scene::SceneObject());
        objects.back()->setName(name);
        objects.back()->setRenderable(mesh);
        objects.back()->setTransform(new zelvanor::math::SimpleTransform());
        list.push_back(objects.back().get());
    }
    Octree octree;
    octree.build(list);
    std::size_t corners = 0;
    for (auto* group : octree.getRoot()->getMesh()->getMaterialGroups(-1)) {
        corners += group->getIndexData()->getIndexList().size();
    }
    // Three meshes of 3 triangles make 9; one is dropped from torn and two from frayed, leaving 6
    // triangles or 18 indices.
    EXPECT_EQ(3u * (9 - 3), corners);
    EXPECT_TRUE(log.has("WARN",
                        "The octree left out 3 triangles of 2 objects whose indices are past "
                        "their vertices (the first: torn)"))
        << log.text();
}

}  // namespace
