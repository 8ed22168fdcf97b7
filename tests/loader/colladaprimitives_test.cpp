/*
 * Checks how COLLADA primitives become triangles and how their inputs are read. Builders wrap a
 * primitive in a mesh with fixed positions, the loader converts it, and shapeOf reduces the result
 * to a triangle count, a signed area and a winding flag. The table compares these for the
 * different primitive kinds; single tests add grouping by symbol, skipped lines, truncated index
 * lists and an unusable offset. The final suite checks which texture coordinate set reaches unit
 * 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colladatestdocs.h"
#include "support/log_capture.h"

namespace {

using namespace orvant::test::dae;
using zelvanor::math::Vec3;

// Positions 0-5: an L of area 3; 6-9: a unit square; 10-17: a 3 x 3 square with a 1 x 1 hole.
const std::vector<float> kPositions = {0, 0, 0, 2, 0, 0, 2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0,
                                       0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0,
                                       3, 3, 0, 0, 3, 0, 1, 1, 0, 2, 1, 0, 2, 2, 0, 1, 2, 0};

// The normal source is written even when a primitive does not refer to it, so a case can switch to
// separate normal indices by changing its inputs alone.
std::string meshWith(const std::string& primitives) {
    return source("pos", kPositions, 3) + source("nrm", {0, 0, 1}, 3) +
           vertices("vtx", {"POSITION"}, {"pos"}) + primitives;
}

std::string primitive(const std::string& kind, int count, const std::string& inputs,
                      const std::string& body) {
    // The symbol is "m" for everything built here, which is why different kinds placed in one mesh
    // can fall into the same group. The count is written as given and is not checked against the
    // body.
    return "<" + kind + " material=\"m\" count=\"" + std::to_string(count) + "\">" + inputs + body +
           "</" + kind + ">";
}

const std::string kVertex = input("VERTEX", "vtx", 0);
// With the normal at offset 1, each corner takes two indices: "6 0 7 0" means positions 6 and 7,
// both with normal 0.
const std::string kWithNormal = input("VERTEX", "vtx", 0) + input("NORMAL", "nrm", 1);

struct Shape {
    int triangles = 0;
    float area = 0;  // summed signed area in the z = 0 plane
    bool allCounterClockwise = true;
};

Shape shapeOf(zelvanor::geometry::Mesh& mesh) {
    const auto& positions = mesh.getVertexData()->getAttribute(0);
    Shape shape;
    for (auto* group : mesh.getMaterialGroups(-1)) {
        const auto& indices = group->getIndexData()->getIndexList();
        // Indices are taken three at a time, and the bound i + 2 keeps an incomplete tail from
        // being read.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vec3 &a = positions[indices[i]], &b = positions[indices[i + 1]],
                       &c = positions[indices[i + 2]];
            // Half the cross product of two edges: positive when a, b, c run counterclockwise seen
            // from +z, negative when clockwise, zero when they lie on one line.
            const float area = 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
            // Count and area alone would miss a bad split. A fan of the L from position 1 has
            // areas 0.5, -0.5, 1 and 2: four triangles summing to the right 3, but the negative
            // one lies outside the outline.
            shape.allCounterClockwise = shape.allCounterClockwise && area > 0;
            shape.area += area;
            ++shape.triangles;
        }
    }
    return shape;
}

struct PrimitiveCase {
    const char* name;
    std::string primitives;
    int triangles;
    float area;
};

class ColladaPrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(ColladaPrimitiveTest, SplitsIntoTrianglesFacingTheWayTheyWereDrawn) {
    const PrimitiveCase& c = GetParam();
    Loaded loaded(document(library("geometries", geometry("g", "G", meshWith(c.primitives)))));
    // Stops the case here if there is no mesh, since shapeOf needs one to work on.
    ASSERT_NE(loaded.mesh(), nullptr);
    const Shape shape = shapeOf(*loaded.mesh());
    EXPECT_EQ(shape.triangles, c.triangles);
    EXPECT_NEAR(shape.area, c.area, 1e-5f);
    EXPECT_TRUE(shape.allCounterClockwise);
}

// A polygon with n corners gives n - 2 triangles, so the L gives 4. A hole with h corners gives n
// + h triangles in all: 4 + 4 = 8, with area 9 - 1 = 8. The two hole cases list the hole in
// opposite directions, and both must work. In the strip 7 8 6 9 the second triangle, 8 6 9, runs
// clockwise and has to be flipped. The mixed polylist adds a triangle of 0.5 to a square of 9,
// giving 9.5. Lines add neither triangles nor area.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ColladaPrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"Triangles", primitive("triangles", 2, kVertex, "<p>6 7 8 6 8 9</p>"), 2, 1},
        PrimitiveCase{"PolylistQuad",
                      primitive("polylist", 1, kVertex, "<vcount>4</vcount><p>6 7 8 9</p>"), 2, 1},
        PrimitiveCase{"PolylistConcave",
                      primitive("polylist", 1, kVertex, "<vcount>6</vcount><p>0 1 2 3 4 5</p>"), 4,
                      3},
        PrimitiveCase{"PolylistConcaveFromItsReflexCorner",
                      primitive("polylist", 1, kVertex, "<vcount>6</vcount><p>3 4 5 0 1 2</p>"), 4,
                      3},
        PrimitiveCase{
            "PolylistMixed",
            primitive("polylist", 2, kVertex, "<vcount>3 4</vcount><p>6 7 8 10 11 12 13</p>"), 3,
            9.5f},
        PrimitiveCase{
            "PolylistSeparateIndices",
            primitive("polylist", 1, kWithNormal, "<vcount>4</vcount><p>6 0 7 0 8 0 9 0</p>"), 2,
            1},
        PrimitiveCase{"Polygons",
                      primitive("polygons", 2, kVertex, "<p>0 1 2 3 4 5</p><p>6 7 8</p>"), 5, 3.5f},
        PrimitiveCase{
            "PolygonWithAHole",
            primitive("polygons", 1, kVertex, "<ph><p>10 11 12 13</p><h>14 17 16 15</h></ph>"), 8,
            8},
        PrimitiveCase{"PolygonWithAHoleAndSeparateIndices",
                      primitive("polygons", 1, kWithNormal,
                                "<ph><p>10 0 11 0 12 0 13 0</p><h>14 0 15 0 16 0 17 0</h></ph>"),
                      8, 8},
        PrimitiveCase{"Tristrips", primitive("tristrips", 1, kVertex, "<p>7 8 6 9</p>"), 2, 1},
        PrimitiveCase{"TwoTristrips",
                      primitive("tristrips", 2, kVertex, "<p>7 8 6 9</p><p>11 12 10</p>"), 3, 5.5f},
        PrimitiveCase{"Trifans", primitive("trifans", 1, kVertex, "<p>6 7 8 9</p>"), 2, 1},
        PrimitiveCase{
            "EveryKindInOneMesh",
            primitive("triangles", 1, kVertex, "<p>6 7 8</p>") +
                primitive("polylist", 1, kVertex, "<vcount>6</vcount><p>0 1 2 3 4 5</p>") +
                primitive("trifans", 1, kVertex, "<p>6 7 8 9</p>"),
            7, 4.5f},
        PrimitiveCase{"LinesBesideTriangles",
                      "<lines count=\"1\">" + kVertex + "<p>0 1</p></lines>" +
                          primitive("triangles", 1, kVertex, "<p>6 7 8</p>"),
                      1, 0.5f}),
    [](const auto& info) { return info.param.name; });

TEST(ColladaPrimitiveTest, PrimitivesWithOneSymbolShareAGroup) {
    Loaded loaded(document(
        library("geometries", geometry("g", "G",
                                       meshWith(primitive("triangles", 1, kVertex, "<p>6 7 8</p>") +
                                                primitive("polylist", 1, kVertex,
                                                          "<vcount>4</vcount><p>6 7 8 9</p>"))))));
    ASSERT_NE(loaded.mesh(), nullptr);
    ASSERT_EQ(loaded.mesh()->getMaterialGroups(-1).size(), 1u);
    // Three indices come from the triangle and six from the quad split in two. Finding 9 in the
    // only group shows that the second primitive was appended and did not replace the first.
    EXPECT_EQ(loaded.mesh()->getMaterialGroups(-1)[0]->getIndexData()->getIndexCount(), 9);
}

TEST(ColladaPrimitiveTest, OnlyLinesGiveNoMeshAndSayWhy) {
    orvant::test::LogCapture log;
    Loaded loaded(document(library(
        "geometries",
        geometry("g", "Wire",
                 meshWith("<lines count=\"1\">" + kVertex + "<p>0 1</p></lines><linestrips>" +
                          kVertex + "<p>0 1 2</p></linestrips>")))));
    EXPECT_EQ(loaded.mesh(), nullptr);
    // The mesh pointer is null, so the reason is read from the library object itself, requested at
    // the converted level.
    auto* object =
        loaded.library.get<zelvanor::intMesh>(loaded.find("mesh"), zelvanor::intLevel::converted);
    EXPECT_EQ(object->getFailure(), "only lines, no polygons");
    EXPECT_TRUE(log.has("INFO", "Mesh Wire: <lines> and <linestrips> skipped")) << log.text();
}

TEST(ColladaPrimitiveTest, APolylistShorterThanItsCountsKeepsItsCompletePolygons) {
    orvant::test::LogCapture log;
    Loaded loaded(document(library(
        "geometries", geometry("g", "G",
                               meshWith(primitive("polylist", 2, kVertex,
                                                  "<vcount>4 4</vcount><p>6 7 8 9 6 7</p>"))))));
    ASSERT_NE(loaded.mesh(), nullptr);
    // The counts ask for 4 + 4 indices but only six are present. The first quad is complete and
    // gives two triangles; the second is dropped. Polygons are numbered from 0 in the message, so
    // "polygon 1" is the second.
    EXPECT_EQ(shapeOf(*loaded.mesh()).triangles, 2);
    EXPECT_TRUE(log.contains("ends inside polygon 1")) << log.text();
}

TEST(ColladaPrimitiveTest, AnOffsetPastAnyCornerIsIgnored) {
    orvant::test::LogCapture log;
    // The number of indices per corner is the highest offset plus one. Counting this input would
    // make the three indices too few for a single corner, so it must be left out for the triangle
    // to survive.
    Loaded loaded(document(library(
        "geometries",
        geometry("g", "G",
                 meshWith(primitive("triangles", 1,
                                    kVertex + "<input semantic=\"TEXCOORD\" source=\"#nrm\" "
                                              "offset=\"5000000\"/>",
                                    "<p>6 7 8</p>"))))));
    ASSERT_NE(loaded.mesh(), nullptr) << log.text();
    EXPECT_EQ(shapeOf(*loaded.mesh()).triangles, 1);
    EXPECT_TRUE(log.contains("input offset 5000000 ignored")) << log.text();
}

// Two texture coordinate sets: unit 0 takes the lowest set unless told another.
std::string twoSets(const std::string& vertexInput) {
    // All of uvA is 5 and all of uvB is 1, so a single value tells which source was used. Set 1 is
    // listed before set 0, so taking the first input instead of the lowest set would give 5 and
    // fail.
    return source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0}, 3) + source("uvA", {5, 5, 5, 5, 5, 5}, 2) +
           source("uvB", {1, 1, 1, 1, 1, 1}, 2) + vertices("vtx", {"POSITION"}, {"pos"}) +
           "<triangles material=\"m\" count=\"1\">" + vertexInput +
           "<input semantic=\"TEXCOORD\" source=\"#uvA\" offset=\"0\" set=\"1\"/>"
           "<input semantic=\"TEXCOORD\" source=\"#uvB\" offset=\"0\" set=\"0\"/><p>0 1 2</p>"
           "</triangles>";
}

struct SetCase {
    const char* name;
    // The set to ask for. -1 stands for no preference, and a set the mesh does not have, such as
    // 7, falls back to the lowest one.
    int wanted;
    float u;
};

class ColladaTexcoordSetTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(ColladaTexcoordSetTest, FeedsUnitZero) {
    Loaded loaded(document(library("geometries", geometry("g", "G", twoSets(kVertex)))));
    auto* object =
        loaded.library.get<zelvanor::intMesh>(loaded.find("mesh"), zelvanor::intLevel::created);
    // The choice is made on the object at the created level, before the mesh is asked for below,
    // so that it is in place when the texture coordinates are picked.
    object->setTexcoordSet(GetParam().wanted);
    ASSERT_NE(loaded.mesh(), nullptr);
    // Attribute 6 is read as the coordinates of unit 0. Three entries are expected, one for each
    // corner of the single triangle.
    const auto& uv = loaded.mesh()->getVertexData()->getAttribute(6);
    ASSERT_EQ(uv.size(), 3u);
    EXPECT_EQ(uv[0].x, GetParam().u);
}

INSTANTIATE_TEST_SUITE_P(Sets, ColladaTexcoordSetTest,
                         ::testing::Values(SetCase{"LowestByDefault", -1, 1},
                                           SetCase{"AskedForSetOne", 1, 5},
                                           SetCase{"AskedForAnAbsentSet", 7, 1}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
