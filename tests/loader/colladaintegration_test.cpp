/*
 * Checks how COLLADA elements are converted to engine objects, mainly mesh elements, with one test
 * each for matrix and for the binding of element types. A mesh test joins source, vertices, input
 * and triangles into a body, wraps it in a geometry library, loads it and compares attribute lists
 * and index lists. Attributes 0, 1 and 6 hold positions, normals and texture coordinates, and
 * generic attribute 15 holds tangents. Loaded::mesh triggers the conversion, and asking again
 * gives the same mesh.
 */
#include <dae.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "colladatestdocs.h"
#include "intLibrary.h"
#include "intMatrix.h"
#include "intMesh.h"
#include "intPrimitive.h"
#include "support/log_capture.h"

namespace {

using namespace orvant::test::dae;
using orvant::test::LogCapture;
using orvant::test::TempFile;
using orvant::test::dae::Loaded;
using zelvanor::intLevel;
using zelvanor::intLibrary;
using zelvanor::render::AttributeList;
using zelvanor::render::IndexList;

// Returns a reference into the mesh's vertex data, so the Loaded that the mesh came from must
// still exist when it is read.
const AttributeList& attribute(zelvanor::geometry::Mesh& mesh, int number) {
    return mesh.getVertexData()->getAttribute(number);
}

// Writes three floats for each entry, so lists can be compared and printed as plain numbers. A
// texture coordinate such as (0.25, 0.5) shows up as 0.25, 0.5, 0.
std::vector<float> flat(const AttributeList& list) {
    std::vector<float> values;
    for (const auto& v : list) values.insert(values.end(), {v.x, v.y, v.z});
    return values;
}

TEST(IntMeshTest, ConvertsADeIndexedMeshWithEveryAttribute) {
    Loaded loaded(document(library("geometries", geometry("g", "Quad", quadMesh("stone")))));
    zelvanor::geometry::Mesh* mesh = loaded.mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getName(), "Quad");
    EXPECT_EQ(flat(attribute(*mesh, 0)), (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(flat(attribute(*mesh, 1)), (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(flat(attribute(*mesh, 6)), (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(flat(mesh->getVertexData()->getGenericAttribute(15)),
              (std::vector<float>{1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(flat(mesh->getVertexData()->getGenericAttribute(16)),
              (std::vector<float>{0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0}));
    ASSERT_EQ(mesh->getMaterialGroups(-1).size(), 1u);
    auto* group = mesh->getMaterialGroups(-1)[0];
    EXPECT_EQ(group->getMaterialName(), "stone");
    // The two triangles share corners 0 and 2, so four vertices serve six indices.
    EXPECT_EQ(group->getIndexData()->getIndexList(), (IndexList{0, 1, 2, 0, 2, 3}));
}

TEST(IntMeshTest, ConversionRunsOnceAndOnlyWhenAsked) {
    Loaded loaded(document(library("geometries", geometry("g", "Quad", quadMesh("stone")))));
    // Asking for level created gives the object without converting it, which the vertex count of 0
    // confirms. The call to mesh below is what fills it.
    auto* created = loaded.library.get<zelvanor::intMesh>(loaded.find("mesh"), intLevel::created);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getMesh()->getVertexCount(), 0);
    zelvanor::geometry::Mesh* first = loaded.mesh();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loaded.mesh(), first);
    // A second conversion would have appended the group's indices again.
    EXPECT_EQ(first->getMaterialGroups(-1)[0]->getIndexData()->getIndexCount(), 6);
}

// Positions only, or with some attributes: absent ones stay empty lists.
struct AbsentCase {
    const char* name;
    // Runs parallel to vertexSources: the entry at one position names the semantic, and the entry
    // at the same position in the other list names its source.
    std::vector<std::string> vertexSemantics;
    std::vector<std::string> vertexSources;
    // Expected list sizes: 3 where the attribute is bound, one for each of the three vertices, and
    // 0 where it is not.
    int normals, texcoords, tangents;
};

class IntMeshAbsentTest : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(IntMeshAbsentTest, AcceptsMissingAttributes) {
    const AbsentCase& c = GetParam();
    // The three sources are written in each case and only the vertices element varies, so a source
    // that no input refers to must not turn up as an attribute. The triangles have a single input,
    // which means one index selects all the attributes of a corner.
    std::string body = source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0}, 3) +
                       source("nrm", {0, 0, 1, 0, 0, 1, 0, 0, 1}, 3) +
                       source("uv", {0, 0, 1, 0, 1, 1}, 2) +
                       vertices("vtx", c.vertexSemantics, c.vertexSources) +
                       triangles("m", 1, input("VERTEX", "vtx", 0), "0 1 2");
    Loaded loaded(document(library("geometries", geometry("g", "Tri", body))));
    zelvanor::geometry::Mesh* mesh = loaded.mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(attribute(*mesh, 0).size(), 3u);
    EXPECT_EQ(attribute(*mesh, 1).size(), static_cast<size_t>(c.normals));
    EXPECT_EQ(attribute(*mesh, 6).size(), static_cast<size_t>(c.texcoords));
    EXPECT_EQ(mesh->getVertexData()->getGenericAttribute(15).size(),
              static_cast<size_t>(c.tangents));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntMeshAbsentTest,
    ::testing::Values(AbsentCase{"PositionsOnly", {"POSITION"}, {"pos"}, 0, 0, 0},
                      AbsentCase{"NoTexcoords", {"POSITION", "NORMAL"}, {"pos", "nrm"}, 3, 0, 0},
                      AbsentCase{"NoNormals", {"POSITION", "TEXCOORD"}, {"pos", "uv"}, 0, 3, 0}),
    [](const auto& info) { return info.param.name; });

// The source has three values per entry although a texture coordinate uses two. The 9s are padding
// that has to be stepped over and not stored: 0.125 0.0625 9 must arrive as 0.125, 0.0625, 0.
TEST(IntMeshTest, HonoursAPaddedTexcoordAccessor) {
    std::string body = source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0}, 3) +
                       source("uv", {0.25f, 0.5f, 9, 0.75f, 1, 9, 0.125f, 0.0625f, 9}, 3) +
                       vertices("vtx", {"POSITION", "TEXCOORD"}, {"pos", "uv"}) +
                       triangles("m", 1, input("VERTEX", "vtx", 0), "0 1 2");
    Loaded loaded(document(library("geometries", geometry("g", "Tri", body))));
    ASSERT_NE(loaded.mesh(), nullptr);
    EXPECT_EQ(flat(attribute(*loaded.mesh(), 6)),
              (std::vector<float>{0.25f, 0.5f, 0, 0.75f, 1, 0, 0.125f, 0.0625f, 0}));
}

// Two triangles sharing positions 0 and 2 but with different normals: as separate indices per
// input, and written out by hand one vertex per corner.
const char* kPerInputIndices = "0 0 0  1 0 1  2 0 2  0 1 0  2 1 2  3 1 3";

// Each corner takes three indices, for position, normal and texture coordinate at offsets 0, 1 and
// 2. The fourth corner, 0 1 0, is position 0 again but with normal 1, so it cannot share the first
// corner's vertex. All six triples differ, which gives six vertices.
std::string perInputBody() {
    return source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3) +
           source("nrm", {0, 0, 1, 1, 0, 0}, 3) + source("uv", {0, 0, 1, 0, 1, 1, 0, 1}, 2) +
           vertices("vtx", {"POSITION"}, {"pos"}) +
           triangles(
               "m", 2,
               input("VERTEX", "vtx", 0) + input("NORMAL", "nrm", 1) + input("TEXCOORD", "uv", 2),
               kPerInputIndices);
}

// Lists the same six corners in the same order, with positions 0 and 2 written twice, once for
// each normal. A single index then serves all the attributes, as the shared form needs. Change
// this together with perInputBody, or the comparison below loses its meaning.
std::string twinBody() {
    return source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0}, 3) +
           source("nrm", {0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0}, 3) +
           source("uv", {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1}, 2) +
           vertices("vtx", {"POSITION", "NORMAL", "TEXCOORD"}, {"pos", "nrm", "uv"}) +
           triangles("m", 2, input("VERTEX", "vtx", 0), "0 1 2 3 4 5");
}

TEST(IntMeshTest, SeparateIndicesPerInputGiveTheSameGeometryAsTheDeIndexedTwin) {
    Loaded perInput(document(library("geometries", geometry("g", "A", perInputBody()))));
    Loaded twin(document(library("geometries", geometry("g", "A", twinBody()))));
    ASSERT_NE(perInput.mesh(), nullptr);
    ASSERT_NE(twin.mesh(), nullptr);
    for (int number : {0, 1, 6}) {
        EXPECT_EQ(flat(attribute(*perInput.mesh(), number)), flat(attribute(*twin.mesh(), number)))
            << "attribute " << number;
    }
    // The index lists can be compared directly because vertices are numbered in order of first
    // use: six different triples become 0 to 5, just as the twin writes them.
    EXPECT_EQ(perInput.mesh()->getMaterialGroups(-1)[0]->getIndexData()->getIndexList(),
              twin.mesh()->getMaterialGroups(-1)[0]->getIndexData()->getIndexList());
}

// Read as pairs of position and normal, the corners are 0 0, 1 0, 2 0, 0 0, 2 0 and 3 0. The
// fourth and fifth repeat the first and third, so they reuse vertices 0 and 2, leaving four
// vertices instead of six.
TEST(IntMeshTest, SeparateIndicesReuseTheVertexOfARepeatedTuple) {
    std::string body = source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3) +
                       source("nrm", {0, 0, 1}, 3) + vertices("vtx", {"POSITION"}, {"pos"}) +
                       triangles("m", 2, input("VERTEX", "vtx", 0) + input("NORMAL", "nrm", 1),
                                 "0 0 1 0 2 0  0 0 2 0 3 0");
    Loaded loaded(document(library("geometries", geometry("g", "Quad", body))));
    ASSERT_NE(loaded.mesh(), nullptr);
    EXPECT_EQ(attribute(*loaded.mesh(), 0).size(), 4u);
    EXPECT_EQ(loaded.mesh()->getMaterialGroups(-1)[0]->getIndexData()->getIndexList(),
              (IndexList{0, 1, 2, 0, 2, 3}));
}

// The symbol wall comes back after glass. Its second run of indices must be appended to the first
// group, giving 0 1 2 2 1 0, and must not open a third one. Groups stand in the order in which
// their symbols first appear.
TEST(IntMeshTest, KeepsOneGroupPerMaterialSymbol) {
    std::string body = source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3) +
                       vertices("vtx", {"POSITION"}, {"pos"}) +
                       triangles("wall", 1, input("VERTEX", "vtx", 0), "0 1 2") +
                       triangles("glass", 1, input("VERTEX", "vtx", 0), "0 2 3") +
                       triangles("wall", 1, input("VERTEX", "vtx", 0), "2 1 0");
    Loaded loaded(document(library("geometries", geometry("g", "House", body))));
    ASSERT_NE(loaded.mesh(), nullptr);
    const auto& groups = loaded.mesh()->getMaterialGroups(-1);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->getMaterialName(), "wall");
    EXPECT_EQ(groups[0]->getIndexData()->getIndexList(), (IndexList{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(groups[1]->getMaterialName(), "glass");
    EXPECT_EQ(groups[1]->getIndexData()->getIndexList(), (IndexList{0, 2, 3}));
}

struct RejectedCase {
    const char* name;
    std::string meshBody;
    // Text that the log has to contain; two cases share the words for an index out of range.
    const char* logLine;
};

class IntMeshRejectTest : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(IntMeshRejectTest, YieldsNoMeshAndSaysWhy) {
    // Capturing starts before the document is loaded and converted, because the reason is logged
    // along the way.
    LogCapture log;
    Loaded loaded(document(library("geometries", geometry("g", "Bad", GetParam().meshBody))));
    EXPECT_EQ(loaded.mesh(), nullptr);
    EXPECT_TRUE(log.contains(GetParam().logLine)) << log.text();
}

// Three positions, so 2 is the highest valid position index in the cases below.
const std::string kPositions = source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0}, 3);

// NormalCountDiffers binds one normal beside three positions under one shared index, which needs
// equal counts. SharedIndexOutOfRange asks for position 3 of three. PerInputIndexOutOfRange ends
// with the pair 2 1, where position 2 exists but the only normal has index 0, so the range must be
// checked for each input by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntMeshRejectTest,
    ::testing::Values(
        RejectedCase{"NoTriangles", kPositions + vertices("vtx", {"POSITION"}, {"pos"}),
                     "Found Mesh element without <triangles>. Bailing out"},
        RejectedCase{"NormalCountDiffers",
                     kPositions + source("nrm", {0, 0, 1}, 3) +
                         vertices("vtx", {"POSITION", "NORMAL"}, {"pos", "nrm"}) +
                         triangles("m", 1, input("VERTEX", "vtx", 0), "0 1 2"),
                     "Fatal: Mesh input arrays are not properly de-indexed"},
        RejectedCase{"SharedIndexOutOfRange",
                     kPositions + vertices("vtx", {"POSITION"}, {"pos"}) +
                         triangles("m", 1, input("VERTEX", "vtx", 0), "0 1 3"),
                     "index out of range"},
        RejectedCase{"PerInputIndexOutOfRange",
                     kPositions + source("nrm", {0, 0, 1}, 3) +
                         vertices("vtx", {"POSITION"}, {"pos"}) +
                         triangles("m", 1, input("VERTEX", "vtx", 0) + input("NORMAL", "nrm", 1),
                                   "0 0 1 0 2 1"),
                     "index out of range"}),
    [](const auto& info) { return info.param.name; });

// The element announces 3 triangles, which would take nine indices, but lists seven. The two
// complete triangles are kept and the lone 1 at the end is dropped, so 6 indices remain.
TEST(IntMeshTest, ShortIndexListKeepsTheCompleteTriangles) {
    std::string body = source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3) +
                       vertices("vtx", {"POSITION"}, {"pos"}) +
                       triangles("m", 3, input("VERTEX", "vtx", 0), "0 1 2 0 2 3 1");
    Loaded loaded(document(library("geometries", geometry("g", "Quad", body))));
    ASSERT_NE(loaded.mesh(), nullptr);
    EXPECT_EQ(loaded.mesh()->getMaterialGroups(-1)[0]->getIndexData()->getIndexCount(), 6);
}

// The sixteen values all differ, so each check pins down one place. The get method takes the
// column first and then the row, and an entry sits at column times 4 plus row: data()[13] is
// column 3, row 1, which holds the 8.
TEST(IntMatrixTest, ReadsRowByRowIntoColumnMajorStorage) {
    Loaded loaded(document(
        library("visual_scenes",
                "<visual_scene id=\"s\"><node><matrix>1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"
                "</matrix></node></visual_scene>")));
    auto* object =
        loaded.library.get<zelvanor::intMatrix>(loaded.find("matrix"), intLevel::converted);
    ASSERT_NE(object, nullptr);
    const zelvanor::math::Mat4& m = object->getMatrix();
    EXPECT_EQ(m.get(3, 0), 4.0f);   // row 0, column 3: the x translation
    EXPECT_EQ(m.get(0, 1), 5.0f);   // row 1, column 0
    EXPECT_EQ(m.data()[12], 4.0f);  // translation at 12..14
    EXPECT_EQ(m.data()[13], 8.0f);
    EXPECT_EQ(m.data()[14], 12.0f);
}

TEST(IntLibraryTest, RefusesToBindAnUnknownElementType) {
    zelvanor::ColladaDocument doc;
    intLibrary library(doc);
    // The regular classes are registered first, so the refusal can be put down to the one extra
    // name, which bindTypes hands back in unknown.
    zelvanor::registerIntegrationClasses(library);
    library.registerClass("no_such_element", [] { return std::unique_ptr<zelvanor::intObject>(); });
    std::string unknown;
    EXPECT_FALSE(library.bindTypes(unknown));
    EXPECT_EQ(unknown, "no_such_element");
}

}  // namespace
