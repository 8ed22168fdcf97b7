/*
 * Feeds byte arrays built in memory, and once a file on disk, to the 3DS parser and compares the
 * resulting scene with values worked out by hand. Malformed input must give null and leave a
 * reason in the log, which the fixture captures for each test. The smoothing tests at the end skip
 * the parser and hand objects straight to prepare3dsGeometry, which changes them in place.
 */
#include "loader/load3ds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "load3ds_bytes.h"
#include "loader/model3ds.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/materiallibrarymanager.h"
#include "support/log_capture.h"

namespace {

using namespace load3dstest;
using zelvanor::FaceGroup3ds;
using zelvanor::Material3ds;
using zelvanor::Object3ds;
using zelvanor::Scene3ds;

// --- Helpers -----------------------------------------------------------------------------------

class Load3dsTest : public ::testing::Test {
protected:
    void SetUp() override { logs.emplace(); }
    void TearDown() override { logs.reset(); }
    std::string tempPath(const std::string& suffix) const {
        return ::testing::TempDir() + "load3ds_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid()) + suffix;
    }
    std::string log() const { return logs->text(); }
    // Restarted by table tests so that each case reads only its own lines.
    std::optional<orvant::test::LogCapture> logs;
};

// index counts points, not floats: index 2 reads values[6] to values[8]. The caller must know that
// the list is long enough.
void expectPoint(const std::vector<float>& values, int index, float x, float y, float z) {
    EXPECT_NEAR(x, values[index * 3], 1e-6f) << "index " << index;
    EXPECT_NEAR(y, values[index * 3 + 1], 1e-6f) << "index " << index;
    EXPECT_NEAR(z, values[index * 3 + 2], 1e-6f) << "index " << index;
}

void expectColor(const std::array<float, 4>& c, float r, float g, float b) {
    EXPECT_NEAR(r, c[0], 1e-6f);
    EXPECT_NEAR(g, c[1], 1e-6f);
    EXPECT_NEAR(b, c[2], 1e-6f);
    EXPECT_EQ(1.0f, c[3]);
}

// --- Reading a valid file ----------------------------------------------------------------------

TEST_F(Load3dsTest, ReadsMaterialsWithTheirSubChunks) {
    auto scene = zelvanor::parse3ds(sampleFile(), "models", "sample.3ds");
    ASSERT_NE(nullptr, scene) << log();
    ASSERT_EQ(3u, scene->materials.size());

    const Material3ds& fallback = scene->materials[0];
    EXPECT_EQ("S3DSDefaultMaterial", fallback.name);
    expectColor(fallback.diffuse, 0.8f, 0.8f, 0.8f);

    const Material3ds& red = scene->materials[1];
    EXPECT_EQ("Red", red.name);
    expectColor(red.diffuse, 1, 0, 0);  // first of the two colour records
    expectColor(red.specular, 0.5f, 0.5f, 0.5f);
    expectColor(red.ambient, 0.2f, 0.2f, 0.2f);
    EXPECT_FLOAT_EQ(64.0f, red.shininess);
    // Finding the texture shows that the reader went on from the end of the colour chunk and did
    // not take its second record for a new chunk.
    EXPECT_EQ("models/tex/red.png", red.textureFile);  // read after the two-record colour

    const Material3ds& blue = scene->materials[2];
    EXPECT_EQ("Blue", blue.name);
    expectColor(blue.ambient, 0, 0, 1);
    expectColor(blue.diffuse, 0.8f, 0.8f, 0.8f);  // black diffuse is not taken
    EXPECT_FLOAT_EQ(32.0f, blue.shininess);       // float percentage
    EXPECT_EQ("", blue.textureFile);
}

TEST_F(Load3dsTest, ReadsObjectsIntoTheUnitBoxWithYUp) {
    auto scene = zelvanor::parse3ds(sampleFile(), "", "sample.3ds");
    ASSERT_NE(nullptr, scene) << log();
    ASSERT_EQ(2u, scene->objects.size());

    // File positions (x, y, z) become (x, z, -y); the whole model then spans (0..2, 0..4, -3..0),
    // centre (1, 2, -1.5), largest half extent 2.
    const Object3ds& box = scene->objects[0];
    EXPECT_EQ("Box", box.name);
    EXPECT_EQ(2, box.faceCount());
    // (0, 0, 0) becomes ((0 - 1) / 2, (0 - 2) / 2, (0 + 1.5) / 2). Dividing all axes by the same 2
    // keeps the proportions, so only y, the longest, reaches -1 and 1.
    expectPoint(box.vertices, 0, -0.5f, -1, 0.75f);
    expectPoint(box.vertices, 2, 0.5f, 1, 0.75f);
    const Object3ds& tri = scene->objects[1];
    EXPECT_EQ("Tri", tri.name);
    // The same centre and divisor serve both objects, which keeps their relative position: z = -2
    // becomes (-2 + 1.5) / 2 = -0.25.
    expectPoint(tri.vertices, 0, -0.5f, -1, -0.25f);
    expectPoint(tri.vertices, 2, -0.5f, -1, -0.75f);

    expectPoint(box.faceNormals, 0, 0, 0, 1);
    expectPoint(box.faceNormals, 1, 0, 0, 1);
    expectPoint(tri.faceNormals, 0, 0, 1, 0);
    for (int v = 0; v < tri.vertexCount(); ++v) expectPoint(tri.vertexNormals, v, 0, 1, 0);

    // v is flipped with the axes.
    ASSERT_EQ(box.vertices.size() / 3 * 2, box.texCoords.size());
    EXPECT_FLOAT_EQ(1.0f, box.texCoords[4]);
    EXPECT_FLOAT_EQ(-1.0f, box.texCoords[5]);
    // An object without texture coordinates keeps an empty list instead of one filled with zeros.
    EXPECT_TRUE(tri.texCoords.empty());

    // In OpenGL's column order the translation 10, 11, 12 fills elements 12 to 14.
    const std::array<float, 16> local{1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 10, 11, 12, 1};
    EXPECT_EQ(local, box.localMatrix);
}

TEST_F(Load3dsTest, SmoothingGroupsAndFaceGroups) {
    auto scene = zelvanor::parse3ds(sampleFile(), "", "sample.3ds");
    ASSERT_NE(nullptr, scene) << log();
    const Object3ds& box = scene->objects[0];

    // The two faces share vertices 0 and 2 but no smoothing bit: the second face gets copies.
    ASSERT_EQ(6, box.vertexCount());
    // The second face was 0, 2, 3. Its copies go to the end of the list, 4 for vertex 0 and 5 for
    // vertex 2, so the first face's indices stay valid; vertex 3 belongs to the second face alone
    // and is kept.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 5, 3}), box.faces);
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), box.smoothingGroups);
    // A copy takes the texture coordinates along with the position, so that the lists stay
    // parallel.
    expectPoint(box.vertices, 4, -0.5f, -1, 0.75f);
    EXPECT_FLOAT_EQ(box.texCoords[4], box.texCoords[10]);  // the copy of vertex 2
    EXPECT_FLOAT_EQ(box.texCoords[5], box.texCoords[11]);
    ASSERT_EQ(box.vertices.size(), box.vertexNormals.size());

    // "Red" claims face 0; face 1 falls to the default group.
    ASSERT_EQ(2u, box.faceGroups.size());
    EXPECT_EQ(1, box.faceGroups[0].materialIndex);
    EXPECT_EQ((std::vector<std::uint16_t>{0}), box.faceGroups[0].faces);
    // The default group follows the named one and holds just the face that was not claimed.
    EXPECT_EQ(0, box.faceGroups[1].materialIndex);
    EXPECT_EQ((std::vector<std::uint16_t>{1}), box.faceGroups[1].faces);

    // A face material naming no defined material uses material 0; no default group is needed.
    const Object3ds& tri = scene->objects[1];
    ASSERT_EQ(1u, tri.faceGroups.size());
    EXPECT_EQ(0, tri.faceGroups[0].materialIndex);
}

TEST_F(Load3dsTest, ReadsFromDiskAndRejectsAMissingFile) {
    std::string path = tempPath(".3ds");
    Bytes bytes = sampleFile();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t slash = path.rfind('/');
    auto scene = zelvanor::read3ds(path.substr(0, slash), path.substr(slash + 1));
    // Deleted before the assertions, so that a failing one leaves no file behind.
    std::remove(path.c_str());
    ASSERT_NE(nullptr, scene) << log();
    EXPECT_EQ(2u, scene->objects.size());
    EXPECT_EQ(path.substr(0, slash) + "/tex/red.png", scene->materials[1].textureFile);

    EXPECT_EQ(nullptr, zelvanor::read3ds("/nonexistent-dir", "none.3ds"));
    EXPECT_NE(std::string::npos, log().find("Cannot open file: /nonexistent-dir/none.3ds"));
    // The joined path is a directory. On Linux it can be opened for reading although no bytes can
    // be read from it, so a successful open is not enough.
    EXPECT_EQ(nullptr, zelvanor::read3ds("/", "tmp"));
}

TEST_F(Load3dsTest, ObjectsWithoutMaterialsGetOneDefaultGroup) {
    auto scene = zelvanor::parse3ds(file({triangle()}), "", "plain.3ds");
    ASSERT_NE(nullptr, scene) << log();
    ASSERT_EQ(1u, scene->materials.size());
    const Object3ds& object = scene->objects[0];
    ASSERT_EQ(1u, object.faceGroups.size());
    EXPECT_EQ(0, object.faceGroups[0].materialIndex);
    EXPECT_EQ((std::vector<std::uint16_t>{0}), object.faceGroups[0].faces);
}

// A material block starts as a default material: one without a name chunk is called "Default",
// and a face material naming "Default" finds it.
TEST_F(Load3dsTest, MaterialBlockWithoutANameIsTheDefaultNamedDefault) {
    Bytes unnamed = chunk(0xAFFF, chunk(0xA020, chunk(0x0011, Bytes{0, 255, 0})));
    auto scene = zelvanor::parse3ds(
        file({unnamed, triangle(chunk(0x4130, {text("Default"), u16(1), u16(0)}))}), "",
        "unnamed.3ds");
    ASSERT_NE(nullptr, scene) << log();
    ASSERT_EQ(2u, scene->materials.size());
    EXPECT_EQ("Default", scene->materials[1].name);
    expectColor(scene->materials[1].diffuse, 0, 1, 0);
    ASSERT_EQ(1u, scene->objects[0].faceGroups.size());
    EXPECT_EQ(1, scene->objects[0].faceGroups[0].materialIndex);
}

TEST_F(Load3dsTest, CoincidentPositionsStayAtTheOrigin) {
    // The vertices lie away from the origin, so reaching zero shows that centring still happens.
    // Their extent is 0, and dividing by it would turn the zeros into NaN. The edges have no
    // length either, so the face normal must stay zero and not be divided by its own length.
    Bytes point = mesh("P", {chunk(0x4110, {u16(3), floats({5, 6, 7, 5, 6, 7, 5, 6, 7})}),
                             chunk(0x4120, {u16(1), shorts({0, 1, 2, 0})})});
    auto scene = zelvanor::parse3ds(file({point}), "", "point.3ds");
    ASSERT_NE(nullptr, scene) << log();
    const Object3ds& object = scene->objects[0];
    for (float value : object.vertices) EXPECT_EQ(0.0f, value);
    for (float value : object.faceNormals) EXPECT_EQ(0.0f, value);
    for (float value : object.vertexNormals) EXPECT_FALSE(std::isnan(value));
}

// --- Malformed files ---------------------------------------------------------------------------

TEST_F(Load3dsTest, EveryTruncationOfAValidFileIsRejected) {
    Bytes whole = sampleFile();
    // The main chunk states the length of the whole file, so with bytes missing it runs past the
    // end; below six bytes not even its header is complete.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        Bytes cut(whole.begin(), whole.begin() + length);
        EXPECT_EQ(nullptr, zelvanor::parse3ds(cut, "", "cut.3ds")) << "length " << length;
    }
}

// Whatever a corrupted byte does, a model that is accepted can be drawn without leaving its lists.
TEST_F(Load3dsTest, CorruptedBytesGiveNullOrAConsistentModel) {
    const Bytes whole = sampleFile();
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Each byte in turn gets all bits clear, all but the top bit set, or all bits set, which
        // pushes ids, lengths, counts and indices towards the ends of their ranges. Null is a
        // proper answer; the checks below apply to accepted files.
        for (unsigned char value : {0x00, 0x7F, 0xFF}) {
            Bytes bytes = whole;
            bytes[at] = value;
            auto scene = zelvanor::parse3ds(bytes, "", "corrupt.3ds");
            if (!scene) continue;
            for (const Object3ds& object : scene->objects) {
                SCOPED_TRACE(testing::Message() << "byte " << at << " = " << int(value));
                // Positions, normals and texture coordinates describe a vertex at the same index,
                // so this bound covers them all only if the lists have matching lengths. Texture
                // coordinates may also be missing altogether.
                for (int index : object.faces) ASSERT_LT(index, object.vertexCount());
                ASSERT_EQ(object.vertices.size(), object.vertexNormals.size());
                if (!object.texCoords.empty()) {
                    ASSERT_EQ(object.vertices.size() / 3 * 2, object.texCoords.size());
                }
                for (const FaceGroup3ds& group : object.faceGroups) {
                    ASSERT_LT(group.materialIndex, static_cast<int>(scene->materials.size()));
                    for (int face : group.faces) ASSERT_LT(face, object.faceCount());
                }
            }
        }
    }
}

// Two of the lengths defeat simple arithmetic: stepping forward by 0 would never leave the chunk,
// and adding 0xFFFFFFFF to a 32-bit offset would wrap round to a small end position.
TEST_F(Load3dsTest, MalformedFilesAreRejectedWithAReason) {
    Bytes threeVertices = chunk(0x4110, {u16(3), floats({0, 0, 0, 1, 0, 0, 0, 1, 0})});
    // reason is a part of the expected log text. Indices count from 0, so index 3 is already past
    // 3 vertices. In the case of the sub-chunk that runs past its parent, the vertex chunk states
    // 200 bytes and a chunk with a 300-byte body follows the mesh: the stated length still fits in
    // the file, so only a comparison with the parent can refuse it.
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"not a 3DS file", chunk(0x1234, Bytes{}), "not a 3DS main chunk"},
        {"length below the header",
         chunk(0x4D4D, {rawChunk(0x3D3D, 5, Bytes{}), Bytes{0, 0, 0, 0, 0, 0}}), "chunk length 5"},
        {"zero length", chunk(0x4D4D, {rawChunk(0x3D3D, 0, Bytes(10, 0))}), "chunk length 0"},
        {"main runs past the file", rawChunk(0x4D4D, 1000, Bytes(10, 0)), "runs past"},
        {"length near the integer limit", rawChunk(0x4D4D, 0xFFFFFFFFu, Bytes(10, 0)), "runs past"},
        {"sub-chunk runs past its parent",
         file({mesh("T",
                    {rawChunk(0x4110, 200, join({u16(3), floats({0, 0, 0, 1, 0, 0, 0, 1, 0})}))}),
               chunk(0x0001, Bytes(300, 0))}),
         "0x4110"},
        {"vertex count too large",
         file({mesh("T", {chunk(0x4110, {u16(1000), floats({0, 0, 0})})})}), "1000 vertex entries"},
        {"face count too large",
         file({mesh("T", {threeVertices, chunk(0x4120, {u16(9), shorts({0, 1, 2, 0})})})}),
         "9 face entries"},
        {"face material count too large",
         file({triangle(chunk(0x4130, {text("M"), u16(40), u16(0)}))}), "40 face material entries"},
        {"texture coordinate count too large",
         file({mesh("T", {threeVertices, chunk(0x4140, {u16(3), floats({0, 0})})})}),
         "texture coordinate entries"},
        {"vertex index out of range",
         file({mesh("T", {threeVertices, chunk(0x4120, {u16(1), shorts({0, 1, 3, 0})})})}),
         "vertex index 3 past its 3 vertices"},
        {"face index out of range", file({triangle(chunk(0x4130, {text("M"), u16(1), u16(1)}))}),
         "face index 1 past its 1 faces"},
        {"too few smoothing groups", file({triangle(chunk(0x4150, u16(1)))}),
         "too few smoothing groups"},
        {"fewer texture coordinates than vertices",
         file({mesh("T", {threeVertices, chunk(0x4140, {u16(1), floats({0, 0})})})}),
         "1 texture coordinates for 3 vertices"},
        {"vertex list outside a mesh", file({threeVertices}), "outside a mesh"},
        {"unterminated object name", file({chunk(0x4000, Bytes{'a', 'b'})}),
         "unterminated object name"},
        {"colour record past its colour chunk",
         file({chunk(0xAFFF, chunk(0xA010, rawChunk(0x0011, 30, Bytes{1, 2, 3})))}), "0x0011"},
        {"short colour record", file({chunk(0xAFFF, chunk(0xA010, chunk(0x0010, f32(1))))}),
         "short colour"},
        {"empty shininess", file({chunk(0xAFFF, chunk(0xA040, Bytes{}))}), "chunk header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nullptr, zelvanor::parse3ds(c.bytes, "", "bad.3ds"));
        std::string text = log();
        EXPECT_NE(std::string::npos, text.find("[ERROR]")) << text;
        EXPECT_NE(std::string::npos, text.find("bad.3ds")) << text;
        EXPECT_NE(std::string::npos, text.find(c.reason)) << text;
        // Two cases in a row expect the words "runs past", so text left from the first would
        // satisfy the second.
        logs.reset();
        logs.emplace();
    }
}

// --- Smoothing on hand-made geometry -----------------------------------------------------------

// Two triangles folded along their common edge (vertices 0 and 1), in y-up file axes already
// converted by prepare3dsGeometry: their face normals differ.
Object3ds fold(std::uint32_t firstMask, std::uint32_t secondMask) {
    Object3ds object;
    object.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The faces run along the common edge in opposite directions, 0 to 1 and 1 to 0, so their
    // winding agrees. They stand at right angles, which makes a shared normal clearly unlike
    // either face normal.
    object.faces = {0, 1, 2, 1, 0, 3};
    object.smoothingGroups = {firstMask, secondMask};
    return object;
}

TEST(Load3dsSmoothingTest, SharedVerticesSplitOnlyWithoutCommonBits) {
    // Faces share a vertex if their masks have a bit in common: 3 and 1 do, which leaves the 4
    // vertices; 1 and 2 do not, so vertices 0 and 1 are copied and there are 6. Mask 0 has no bits
    // and smooths with nothing, not even with another 0.
    struct Case {
        std::uint32_t first, second;
        int vertices;
    } cases[] = {{1, 1, 4}, {3, 1, 4}, {1, 2, 6}, {0, 0, 6}, {0, 4, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "masks " << c.first << ", " << c.second);
        Scene3ds scene;
        scene.objects.push_back(fold(c.first, c.second));
        zelvanor::prepare3dsGeometry(scene);
        const Object3ds& object = scene.objects[0];
        EXPECT_EQ(c.vertices, object.vertexCount());
        const std::vector<float>& n = object.vertexNormals;
        const std::vector<float>& f = object.faceNormals;
        // Vertex 0 belongs to the first face; shared, it carries the mean of both faces.
        bool smooth = c.vertices == 4;
        // After a split the first face keeps vertex 0 and the copy goes to the second, so the
        // first face's normal is expected.
        float expected[3] = {f[0], f[1], f[2]};
        if (smooth) {
            float sum[3] = {f[0] + f[3], f[1] + f[4], f[2] + f[5]};
            float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
            for (int k = 0; k < 3; ++k) expected[k] = sum[k] / length;
        }
        expectPoint(n, 0, expected[0], expected[1], expected[2]);
    }
}

TEST(Load3dsSmoothingTest, AFaceBridgingTwoGroupsJoinsThem) {
    // Three faces around vertex 0 with masks 1, 2 and 3: the third links the other two, so vertex
    // 0 stays whole; only vertex 2, between the faces with masks 1 and 2, is split.
    Object3ds object;
    object.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0};
    object.faces = {0, 1, 2, 0, 2, 3, 0, 3, 1};
    // 1 & 2 is 0, but 1 & 3 and 2 & 3 are not, so the three faces form one group at vertex 0.
    // Vertices 1 and 3 each lie between the third face and one other and stay whole too, which
    // gives 4 + 1 = 5.
    object.smoothingGroups = {1, 2, 3};
    Scene3ds scene;
    scene.objects.push_back(object);
    zelvanor::prepare3dsGeometry(scene);
    EXPECT_EQ(5, scene.objects[0].vertexCount());

    // prepare3dsGeometry has rewritten the object in the scene, adding a vertex and changing
    // indices, so the second round starts from the untouched original.
    scene.objects[0] = object;
    // With nothing shared, each of the three corners of the three faces has its own vertex, 9 in
    // all.
    scene.objects[0].smoothingGroups = {1, 2, 4};
    zelvanor::prepare3dsGeometry(scene);
    // No common bits: vertex 0 gets two copies, each edge vertex one.
    EXPECT_EQ(4 + 2 + 1 + 1 + 1, scene.objects[0].vertexCount());
}

}  // namespace
