/*
 * Runs glTF documents made by Builder through GltfLoader and inspects the scene objects that come
 * out. Most tests fill a Builder, write it as JSON text, load it from memory into an OctreeScene,
 * and then read names, vertex attributes, index lists or transforms through the small helpers at
 * the top. Builder's calls return indices which later calls use as references, so parts are added
 * bottom up: data, mesh, node, scene. LogCapture is created ahead of the load in tests that look
 * for log lines.
 */
#include "loader/gltfloader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gltf_builder.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "math/itransform.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/isceneobject.h"
#include "scene/octreescene.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace {

using orvant::test::LogCapture;
using orvant::test::TempDir;
using orvant::test::gltf::Builder;
using orvant::test::gltf::bytesOf;
using zelvanor::GltfLoader;
using zelvanor::math::Vec3;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;

const std::vector<ISceneObject*>& objectsOf(OctreeScene& scene) {
    return *scene.getAllObjects();
}

const zelvanor::render::AttributeList& attribute(ISceneObject* object, int number) {
    return object->getRenderable()->getVertexData()->getAttribute(number);
}

// Reads the first material group alone, so it suits objects whose triangles all belong to one
// group; front() needs at least one.
const zelvanor::render::IndexList& triangles(ISceneObject* object) {
    return object->getRenderable()->getMaterialGroups(-1).front()->getIndexData()->getIndexList();
}

// point is a copy that the matrix changes in place, so the caller's vector stays as it was.
Vec3 world(ISceneObject* object, Vec3 point) {
    object->getTransform()->getMatrix()->transformPoint(point);
    return point;
}

void expectNear(const Vec3& expected, const Vec3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

bool load(OctreeScene& scene, const std::string& bytes, std::string* reason = nullptr) {
    TempDir dir;
    return GltfLoader::loadBytes(&scene, bytesOf(bytes), dir.get(), "doc.gltf", reason);
}

// corners lists, triangle by triangle, the number of the source vertex expected at each corner.
struct ModeCase {
    const char* name;
    int mode;
    int vertices;
    std::vector<std::uint32_t> corners;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

class GltfModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(GltfModeTest, EachTriangleModeBecomesATriangleList) {
    const ModeCase& c = GetParam();
    Builder b;
    std::vector<float> points;
    // x carries the vertex number, so a loaded position tells which source vertex it came from; y
    // alternates between 0 and 1 so that no triangle of the cases collapses to a line and each has
    // a normal.
    for (int i = 0; i < c.vertices; ++i) points.insert(points.end(), {float(i), float(i % 2), 0});
    b.scene({b.node("n", b.mesh("m", b.floats(points, TINYGLTF_TYPE_VEC3), -1, c.mode))});
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    ASSERT_EQ(1u, objectsOf(scene).size());
    ISceneObject* object = objectsOf(scene)[0];
    // No normals in the document: every corner gets a vertex of its own with a flat normal.
    ASSERT_EQ(c.corners.size(), triangles(object).size());
    const auto& positions = attribute(object, zelvanor::render::ATTRIBUTE_POSITION);
    // Looks positions up through the index list, so the check does not depend on how the new
    // vertices are numbered.
    for (std::size_t i = 0; i < c.corners.size(); ++i) {
        EXPECT_EQ(float(c.corners[i]), positions[triangles(object)[i]].x) << "corner " << i;
    }
}

// The seventh vertex of the plain list forms no whole triangle and is dropped. In the strip the
// second triangle is 1 3 2 rather than 1 2 3, which keeps its winding the same as its neighbours'.
// Five vertices give three triangles in both the strip and the fan, whose shared vertex 0 comes
// last in each triple.
INSTANTIATE_TEST_SUITE_P(
    Modes, GltfModeTest,
    ::testing::Values(ModeCase{"Triangles", TINYGLTF_MODE_TRIANGLES, 7, {0, 1, 2, 3, 4, 5}},
                      ModeCase{
                          "Strip", TINYGLTF_MODE_TRIANGLE_STRIP, 5, {0, 1, 2, 1, 3, 2, 2, 3, 4}},
                      ModeCase{"Fan", TINYGLTF_MODE_TRIANGLE_FAN, 5, {1, 2, 0, 2, 3, 0, 3, 4, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GltfLoaderTest, PointsAndLinesAreSkippedWithAnInfoLine) {
    LogCapture log;
    Builder b;
    int positions = b.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
    int points = b.mesh("dots", positions, -1, TINYGLTF_MODE_POINTS);
    int lines = b.mesh("wire", positions, -1, TINYGLTF_MODE_LINE_STRIP);
    int solid = b.mesh("solid", positions);
    b.scene({b.node("a", points), b.node("b", lines), b.node("c", solid)});
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    ASSERT_EQ(1u, objectsOf(scene).size());
    EXPECT_EQ("c", objectsOf(scene)[0]->getName());
    EXPECT_TRUE(log.has("INFO", "primitive 0 of mesh 0 of doc draws points; skipped"));
    EXPECT_TRUE(log.has("INFO", "primitive 0 of mesh 1 of doc draws lines; skipped"));
}

TEST(GltfLoaderTest, OnlyPointsIsNoGeometry) {
    Builder b;
    int positions = b.floats({0, 0, 0}, TINYGLTF_TYPE_VEC3);
    b.scene({b.node("a", b.mesh("dots", positions, -1, TINYGLTF_MODE_POINTS))});
    OctreeScene scene;
    std::string reason;
    EXPECT_FALSE(load(scene, b.text(), &reason));
    EXPECT_EQ("no geometry", reason);
    EXPECT_EQ(0, scene.getNumMaterials());
}

TEST(GltfLoaderTest, IndexedTriangleKeepsItsNormalsAndSharedVertices) {
    Builder b;
    int positions = b.floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
    int normals = b.floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
    int mesh = b.mesh("quad", positions, b.indices({0, 1, 2, 0, 2, 3}));
    b.model.meshes[mesh].primitives[0].attributes["NORMAL"] = normals;
    b.scene({b.node("q", mesh)});
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    ISceneObject* object = objectsOf(scene)[0];
    // With normals given, the six corners keep to four vertices; without them each corner would
    // get its own.
    EXPECT_EQ(4u, attribute(object, zelvanor::render::ATTRIBUTE_POSITION).size());
    EXPECT_EQ((zelvanor::render::IndexList{0, 1, 2, 0, 2, 3}), triangles(object));
    EXPECT_EQ("quad", object->getRenderable()->getName());
}

TEST(GltfLoaderTest, MissingNormalsAreComputedFlat) {
    Builder b;
    // Counter-clockwise seen from +y: the normal points up.
    int positions = b.floats({0, 0, 0, 0, 0, 1, 1, 0, 0}, TINYGLTF_TYPE_VEC3);
    b.scene({b.node("floor", b.mesh("m", positions))});
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    const auto& normals = attribute(objectsOf(scene)[0], zelvanor::render::ATTRIBUTE_NORMAL);
    ASSERT_EQ(3u, normals.size());
    // The first edge crossed with the second: (0, 0, 1) × (1, 0, 0) = (0, 1, 0).
    for (const Vec3& n : normals) expectNear(Vec3(0, 1, 0), n);
}

TEST(GltfLoaderTest, SparseAccessorSubstitutesItsElements) {
    Builder b = Builder::triangle();
    std::vector<std::uint8_t> which = {2};
    std::vector<float> moved = {5, 6, 7};
    // This reference stays valid because addView() changes the buffer and the view list but not
    // the accessors; adding another accessor could move the vector and leave it dangling.
    tinygltf::Accessor& positions = b.model.accessors[0];
    positions.sparse.isSparse = true;
    positions.sparse.count = 1;
    positions.sparse.indices.bufferView = b.addView(which.data(), 1);
    positions.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    positions.sparse.indices.byteOffset = 0;
    // addView() pads to a multiple of 4, so the floats are aligned although the index before them
    // takes one byte.
    positions.sparse.values.bufferView = b.addView(moved.data(), 12);
    positions.sparse.values.byteOffset = 0;
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    const auto& points = attribute(objectsOf(scene)[0], zelvanor::render::ATTRIBUTE_POSITION);
    expectNear(Vec3(1, 0, 0), points[1]);
    expectNear(Vec3(5, 6, 7), points[2]);
}

TEST(GltfLoaderTest, NormalisedIntegerCoordinatesAndTheImageOriginTurn) {
    Builder b = Builder::triangle();
    std::vector<std::uint8_t> uv = {0, 0, 255, 0, 0, 255};
    b.model.meshes[0].primitives[0].attributes["TEXCOORD_0"] =
        b.addAccessor(b.addView(uv.data(), uv.size()), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                      TINYGLTF_TYPE_VEC2, 3, true);
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    const auto& texcoords = attribute(objectsOf(scene)[0], zelvanor::render::ATTRIBUTE_TEXCOORD0);
    ASSERT_EQ(3u, texcoords.size());
    // Bytes become fractions, 255 giving 1, and v turns into 1 - v: (0, 0) becomes (0, 1) and (0,
    // 255) becomes (0, 0).
    expectNear(Vec3(0, 1, 0), texcoords[0]);
    expectNear(Vec3(1, 1, 0), texcoords[1]);
    expectNear(Vec3(0, 0, 0), texcoords[2]);
}

TEST(GltfLoaderTest, TangentsAreKeptWithTheirBinormals) {
    Builder b = Builder::triangle();
    b.model.meshes[0].primitives[0].attributes["TANGENT"] =
        b.floats({1, 0, 0, -1, 1, 0, 0, -1, 1, 0, 0, -1}, TINYGLTF_TYPE_VEC4);
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    ISceneObject* object = objectsOf(scene)[0];
    expectNear(Vec3(1, 0, 0), attribute(object, zelvanor::render::ATTRIBUTE_TANGENT)[0]);
    // normal × tangent is +y; handedness -1 turns it.
    expectNear(Vec3(0, -1, 0), attribute(object, zelvanor::render::ATTRIBUTE_BINORMAL)[0]);
}

TEST(GltfLoaderTest, ChildIsPlacedParentTimesChildWithTrsAndMatrix) {
    Builder b = Builder::triangle();
    int child = b.node("child", 0);
    b.model.nodes[child].translation = {10, 0, 0};
    int parent = b.node("parent", -1, {child});
    b.model.nodes[parent].matrix = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    int top = b.node("top", -1, {parent});
    // A quarter turn about z: x goes to y.
    b.model.nodes[top].rotation = {0, 0, 0.70710678, 0.70710678};
    // Replaces the root list, so triangle()'s own node "tri" is no longer drawn and the one object
    // is the child.
    b.model.scenes[0].nodes = {top};
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    ASSERT_EQ(1u, objectsOf(scene).size());
    ISceneObject* object = objectsOf(scene)[0];
    EXPECT_EQ("child", object->getName());
    // From the inside out, the origin moves to x = 10, is scaled to 20 and turned onto +y; the
    // point x = 1 goes to 11, then 22, then (0, 22, 0).
    expectNear(Vec3(0, 20, 0), world(object, Vec3(0, 0, 0)));
    expectNear(Vec3(0, 22, 0), world(object, Vec3(1, 0, 0)));
}

TEST(GltfLoaderTest, OneObjectPerPrimitivePerNodeSharingTheMesh) {
    Builder b = Builder::triangle();
    // The second primitive repeats the first, so two nodes by two primitives make four objects,
    // listed node by node: 0 and 1 from "tri", 2 and 3 from the unnamed node.
    b.model.meshes[0].primitives.push_back(b.model.meshes[0].primitives[0]);
    int second = b.node("", 0);
    b.model.nodes[second].translation = {0, 0, 5};
    b.model.scenes[0].nodes.push_back(second);
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    const auto& objects = objectsOf(scene);
    ASSERT_EQ(4u, objects.size());
    EXPECT_EQ("tri", objects[0]->getName());
    // A node without a name takes the name of its mesh.
    EXPECT_EQ("triangle", objects[2]->getName());
    EXPECT_EQ("triangle-0", objects[0]->getRenderable()->getName());
    EXPECT_EQ("triangle-1", objects[1]->getRenderable()->getName());
    EXPECT_EQ(objects[0]->getRenderable(), objects[2]->getRenderable());
}

TEST(GltfLoaderTest, DefaultSceneElseFirstElseEveryRoot) {
    Builder b = Builder::triangle();
    int other = b.node("other", 0);
    b.scene({other});
    // Set after scene(), which resets defaultScene to 0.
    b.model.defaultScene = 1;
    OctreeScene chosen;
    ASSERT_TRUE(load(chosen, b.text()));
    ASSERT_EQ(1u, objectsOf(chosen).size());
    EXPECT_EQ("other", objectsOf(chosen)[0]->getName());

    // -1 is TinyGLTF's mark for no default scene, so the first scene is used, and it holds "tri".
    b.model.defaultScene = -1;
    OctreeScene first;
    ASSERT_TRUE(load(first, b.text()));
    EXPECT_EQ("tri", objectsOf(first)[0]->getName());

    // With no scenes left, nodes without a parent count as roots; "tri" and "other" both qualify.
    b.model.scenes.clear();
    OctreeScene roots;
    ASSERT_TRUE(load(roots, b.text()));
    EXPECT_EQ(2u, objectsOf(roots).size());
}

TEST(GltfLoaderTest, SkinsAndMorphTargetsDrawTheRestPoseWithAnInfoLine) {
    LogCapture log;
    Builder b = Builder::triangle();
    b.model.nodes[0].skin = 0;
    b.model.skins.emplace_back();
    b.model.skins[0].joints = {0};
    // The target reuses accessor 0; its values do not matter, as the base mesh is drawn.
    b.model.meshes[0].primitives[0].targets.push_back({{"POSITION", 0}});
    OctreeScene scene;
    ASSERT_TRUE(load(scene, b.text()));
    EXPECT_EQ(1u, objectsOf(scene).size());
    EXPECT_TRUE(log.has("INFO", "node 0 of doc is skinned; drawn in its rest pose"));
    EXPECT_TRUE(log.has("INFO", "mesh 0 of doc has morph targets; drawn as its base mesh"));
}

TEST(GltfLoaderTest, ExternalDataUriAndBinaryBuffersGiveTheSameTriangle) {
    Builder b = Builder::triangle();
    TempDir dir;
    // The external form names its buffer relative to the document, so tri.bin has to lie in the
    // same folder; the other two carry the bytes inside them.
    dir.write("tri.bin", orvant::test::gltf::bufferBytes(b.model));
    const std::string files[] = {
        dir.write("external.gltf", orvant::test::gltf::withBufferUri(b.text(), "tri.bin")),
        dir.write("embedded.gltf", b.text()), dir.write("binary.glb", b.binary())};
    for (const std::string& file : files) {
        OctreeScene scene;
        std::string reason;
        ASSERT_TRUE(GltfLoader::load(&scene, file, &reason)) << file << ": " << reason;
        ASSERT_EQ(1u, objectsOf(scene).size()) << file;
        expectNear(Vec3(1, 0, 0),
                   attribute(objectsOf(scene)[0], zelvanor::render::ATTRIBUTE_POSITION)[1]);
    }
}

}  // namespace
