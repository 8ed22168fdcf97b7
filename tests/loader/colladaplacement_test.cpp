/*
 * Checks where imported geometry lands in world space. Each parameterised case places one unit
 * quad through COLLADA transform elements, node instancing or asset settings, then compares the
 * bounding box of its world positions with a box worked out by hand. Separate tests cover
 * instancing that loops, multiplies or nests too deeply, where the number of objects and a log
 * message are checked instead. The last test applies an object's matrix to its normals to see that
 * the axis conversion reaches directions as well as points.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colladaimport.h"
#include "math/directiontransform.h"
#include "support/log_capture.h"

namespace {

using namespace orvant::test::dae;
using zelvanor::math::Vec3;

// The placements here carry no bind_material, so the symbol given to the quad, "stone", is spelled
// like the id of this material.
const std::string kMaterials =
    library("effects",
            "<effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><lambert><diffuse><color>1 0 0 "
            "1</color></diffuse></lambert></technique></profile_COMMON></effect>") +
    library("materials",
            "<material id=\"stone\" name=\"Stone\"><instance_effect url=\"#fx\"/>"
            "</material>");

// The unit quad "g" (0, 0, 0)-(1, 1, 0), normal +z, under the given nodes.
std::string placed(const std::string& asset, const std::string& libraryNodes,
                   const std::string& nodes) {
    // The nodes library is left out entirely when a case has no library nodes, so the document
    // does not contain an empty one.
    return document(
        asset + kMaterials + library("geometries", geometry("g", "Quad", quadMesh("stone"))) +
        (libraryNodes.empty() ? "" : library("nodes", libraryNodes)) +
        library("visual_scenes", "<visual_scene id=\"vs\">" + nodes + "</visual_scene>"));
}

const std::string kQuad = "<instance_geometry url=\"#g\"/>";

std::string node(const std::string& name, const std::string& body) {
    return "<node name=\"" + name + "\">" + body + "</node>";
}

struct Box {
    Vec3 min, max;
};

Box boundsOf(const std::vector<Vec3>& points) {
    // Starting from the first point rather than from zero matters for shifted quads: with x from 1
    // to 2, a zero start would report a minimum of 0. An empty list makes at() throw.
    Box box{points.at(0), points.at(0)};
    for (const Vec3& p : points) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

struct PlacementCase {
    const char* name;
    std::string asset, libraryNodes, nodes;
    // Name of the object to measure. It is the node that holds the geometry, so it can be a child
    // or an instanced library node such as "shed" instead of the outer node.
    const char* object;
    Box expected;
};

class ColladaPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ColladaPlacementTest, PutsTheQuadWhereTheDocumentSays) {
    const PlacementCase& c = GetParam();
    Imported imported(placed(c.asset, c.libraryNodes, c.nodes));
    zelvanor::scene::ISceneObject* object = imported.object(c.object);
    ASSERT_NE(object, nullptr);
    const Box box = boundsOf(imported.worldPositions(object));
    // The tolerance absorbs rounding from rotations and unit scaling while staying far below the
    // smallest expected extent, 0.01 in the centimetre case.
    EXPECT_TRUE(box.min.equals(c.expected.min, 1e-5f))
        << box.min.x << " " << box.min.y << " " << box.min.z;
    EXPECT_TRUE(box.max.equals(c.expected.max, 1e-5f))
        << box.max.x << " " << box.max.y << " " << box.max.z;
}

// With z up, a point (x, y, z) is expected at (x, z, -y). The quad's y range 0 to 1 thus becomes z
// from -1 to 0, and a translation of 7 along z becomes a height of y = 7.
const std::string kZUp = "<asset><up_axis>Z_UP</up_axis></asset>";

// Elements compose so that the last one listed acts on the points first: scale 2 then translate 10
// gives x = 2 * (10 + 0) = 20 to 22, while the reverse order gives 10 + 2 * 0 = 10 to 12. A
// parent's scale acts on its child's translation in the same way. The 45 degree skew adds y to x,
// moving corner (1, 1) to (2, 1). Looking from the origin along +x turns local -z to +x and local
// x to +z, so the quad spans y and z. X up maps (x, y, z) to (-y, x, z).
INSTANTIATE_TEST_SUITE_P(
    Elements, ColladaPlacementTest,
    ::testing::Values(
        PlacementCase{"Matrix",
                      "",
                      "",
                      node("a", "<matrix>1 0 0 1 0 1 0 2 0 0 1 3 0 0 0 1</matrix>" + kQuad),
                      "a",
                      {{1, 2, 3}, {2, 3, 3}}},
        PlacementCase{"Translate",
                      "",
                      "",
                      node("a", "<translate>1 2 3</translate>" + kQuad),
                      "a",
                      {{1, 2, 3}, {2, 3, 3}}},
        PlacementCase{"Rotate",
                      "",
                      "",
                      node("a", "<rotate>0 0 1 90</rotate>" + kQuad),
                      "a",
                      {{-1, 0, 0}, {0, 1, 0}}},
        PlacementCase{"Scale",
                      "",
                      "",
                      node("a", "<scale>2 3 4</scale>" + kQuad),
                      "a",
                      {{0, 0, 0}, {2, 3, 0}}},
        PlacementCase{"Lookat",
                      "",
                      "",
                      node("a", "<lookat>0 0 5  0 0 0  0 1 0</lookat>" + kQuad),
                      "a",
                      {{0, 0, 5}, {1, 1, 5}}},
        PlacementCase{"LookatTurnsTheCamerasMinusZ",
                      "",
                      "",
                      node("a", "<lookat>0 0 0  1 0 0  0 1 0</lookat>" + kQuad),
                      "a",
                      {{0, 0, 0}, {0, 1, 1}}},
        PlacementCase{"Skew",
                      "",
                      "",
                      node("a", "<skew>45  0 1 0  1 0 0</skew>" + kQuad),
                      "a",
                      {{0, 0, 0}, {2, 1, 0}}},
        PlacementCase{"FirstElementActsLast",
                      "",
                      "",
                      node("a", "<scale>2 2 2</scale><translate>10 0 0</translate>" + kQuad),
                      "a",
                      {{20, 0, 0}, {22, 2, 0}}},
        PlacementCase{"TranslateThenScale",
                      "",
                      "",
                      node("a", "<translate>10 0 0</translate><scale>2 2 2</scale>" + kQuad),
                      "a",
                      {{10, 0, 0}, {12, 2, 0}}},
        PlacementCase{"ChildOfAScaledParent",
                      "",
                      "",
                      node("parent", "<scale>2 2 2</scale>" +
                                         node("child", "<translate>10 0 0</translate>" + kQuad)),
                      "child",
                      {{20, 0, 0}, {22, 2, 0}}},
        PlacementCase{
            "InstanceNode",
            "",
            "<node id=\"lib\" name=\"shed\"><translate>5 0 0</translate>" + kQuad + "</node>",
            node("a", "<translate>0 3 0</translate><instance_node url=\"#lib\"/>"),
            "shed",
            {{5, 3, 0}, {6, 4, 0}}},
        PlacementCase{"ZUp", kZUp, "", node("a", kQuad), "a", {{0, 0, -1}, {1, 0, 0}}},
        PlacementCase{"ZUpTranslated",
                      kZUp,
                      "",
                      node("a", "<translate>0 0 7</translate>" + kQuad),
                      "a",
                      {{0, 7, -1}, {1, 7, 0}}},
        PlacementCase{"XUp",
                      "<asset><up_axis>X_UP</up_axis></asset>",
                      "",
                      node("a", kQuad),
                      "a",
                      {{-1, 0, 0}, {0, 1, 0}}},
        PlacementCase{"Centimetres",
                      "<asset><unit meter=\"0.01\" name=\"centimeter\"/></asset>",
                      "",
                      node("a", "<translate>100 0 0</translate>" + kQuad),
                      "a",
                      {{1, 0, 0}, {1.01f, 0.01f, 0}}},
        PlacementCase{"YUpInMetresStaysAsItIs",
                      "<asset><unit meter=\"1\"/><up_axis>Y_UP</up_axis></asset>",
                      "",
                      node("a", kQuad),
                      "a",
                      {{0, 0, 0}, {1, 1, 0}}}),
    [](const auto& info) { return info.param.name; });

TEST(ColladaPlacementTest, ANodeInstancingItselfIsSkippedWithAWarning) {
    orvant::test::LogCapture log;
    Imported imported(placed(
        "", "<node id=\"loop\" name=\"loop\"><instance_node url=\"#loop\"/>" + kQuad + "</node>",
        node("a", "<instance_node url=\"#loop\"/>")));
    // The one object is the quad from the first visit to "loop". The inner instance of the same
    // node must add nothing, yet skipping it must not cost the node its own geometry.
    EXPECT_EQ(imported.objects().size(), 1u);
    EXPECT_TRUE(log.contains("instances itself")) << log.text();
}

TEST(ColladaPlacementTest, InstancingBlowUpIsCapped) {
    // Every level instances the next one twice: 2^30 placements if nothing stopped it.
    std::string levels = "<node id=\"n30\" name=\"leaf\">" + kQuad + "</node>";
    // Built from the leaf upwards: n29 holds two instances of n30, n28 two of n29, and so on to
    // n0, which node "a" instances once.
    for (int i = 29; i >= 0; --i) {
        const std::string next = "<instance_node url=\"#n" + std::to_string(i + 1) + "\"/>";
        levels += "<node id=\"n" + std::to_string(i) + "\">" + next + next + "</node>";
    }
    orvant::test::LogCapture log;
    zelvanor::SceneFactory factory;
    // The limit has to be set before the import, because the factory is handed over with the
    // document. A small value keeps the test quick.
    factory.setInstancedNodeLimit(1000);
    Imported imported(placed("", levels, node("a", "<instance_node url=\"#n0\"/>")), factory);
    // The two bounds leave the exact number open but rule out both a limit that is overrun and an
    // import that gives up without placing anything.
    EXPECT_LE(imported.objects().size(), 1000u);
    EXPECT_GT(imported.objects().size(), 0u);
    EXPECT_TRUE(log.contains("instanced nodes")) << log.text().substr(0, 400);
}

TEST(ColladaPlacementTest, AnInstancingChainDeeperThanDocumentsNestIsCut) {
    // Unlike the doubling test, this chain is linear, 301 nodes from n0 to n300, so its depth is
    // the problem and not its size. Each level carries a quad, which makes the object count equal
    // to the number of levels reached: 128 means n0 to n127 were placed, and "leaf" at n300 was
    // not.
    std::string chain = "<node id=\"n300\" name=\"leaf\">" + kQuad + "</node>";
    for (int i = 299; i >= 0; --i) {
        chain += "<node id=\"n" + std::to_string(i) + "\" name=\"level\">" + kQuad +
                 "<instance_node url=\"#n" + std::to_string(i + 1) + "\"/></node>";
    }
    orvant::test::LogCapture log;
    Imported imported(placed("", chain, node("a", "<instance_node url=\"#n0\"/>")));
    EXPECT_EQ(imported.objects().size(), 128u);
    EXPECT_EQ(imported.object("leaf"), nullptr);
    EXPECT_TRUE(log.contains("nested deeper than 128")) << log.text().substr(0, 400);
}

// Normals follow their surface once the placement is baked in.
TEST(ColladaPlacementTest, ZUpNormalsTurnUp) {
    Imported imported(placed(kZUp, "", node("a", kQuad)));
    zelvanor::scene::ISceneObject* object = imported.object("a");
    // Attribute 1 is read as the normals. The vector is a local copy, so transforming it in place
    // leaves the mesh data as it was.
    std::vector<Vec3> normals = object->getRenderable()->getVertexData()->getAttribute(1);
    zelvanor::math::transformDirections(*object->getTransform()->getMatrix(), normals);
    // The quad's own normal is (0, 0, 1), and the z-up mapping (x, z, -y) turns it into (0, 1, 0).
    for (const Vec3& n : normals) EXPECT_TRUE(n.equals({0, 1, 0}, 1e-6f));
}

}  // namespace
