/*
 * Imports COLLADA documents assembled from string pieces and checks how controllers, animations
 * and texture coordinate bindings turn into scene objects. Skins and morphs are followed through
 * their source to a geometry, and a skin's bind shape is applied to the mesh. A second group of
 * tests gives one geometry two texture coordinate sets and checks that each placement reads the
 * set it binds. The helpers only build text; the import happens when an Imported is constructed,
 * so a log capture has to exist before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colladaimport.h"
#include "support/log_capture.h"

namespace {

using namespace orvant::test::dae;
using zelvanor::math::Vec3;

// The geometry's triangles refer to the id \"stone\", while the imported material is known by its
// name \"Stone\".
const std::string kMaterials =
    library("effects",
            "<effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><lambert><diffuse><color>1 0 0 "
            "1</color></diffuse></lambert></technique></profile_COMMON></effect>") +
    library("materials",
            "<material id=\"stone\" name=\"Stone\"><instance_effect url=\"#fx\"/></material>");

// Moves 5 along x and turns a quarter about x, so +z normals point to -y.
const char* kBindShape = "1 0 0 5  0 0 -1 0  0 1 0 0  0 0 0 1";

// The source may be a geometry or another controller, which is how the tests build chains. An
// empty bindShape leaves the whole element out instead of writing an empty one. There are no
// joints and no weights, so the bind shape is the only thing that can move the mesh.
std::string skin(const std::string& id, const std::string& source, const std::string& bindShape) {
    return "<controller id=\"" + id + "\"><skin source=\"#" + source + "\">" +
           (bindShape.empty() ? "" : "<bind_shape_matrix>" + bindShape + "</bind_shape_matrix>") +
           "<joints/><vertex_weights count=\"0\"/></skin></controller>";
}

// Has no targets, so the source mesh comes through undeformed.
std::string morph(const std::string& id, const std::string& source) {
    return "<controller id=\"" + id + "\"><morph source=\"#" + source +
           "\"><targets/></morph></controller>";
}

// Puts the one geometry \"g\" beside the given controllers; extra takes whole libraries, such as
// animations, and goes in before the visual scene.
std::string withControllers(const std::string& controllers, const std::string& nodes,
                            const std::string& extra = "") {
    return document(
        kMaterials + library("geometries", geometry("g", "Quad", quadMesh("stone"))) +
        library("controllers", controllers) + extra +
        library("visual_scenes", "<visual_scene id=\"vs\">" + nodes + "</visual_scene>"));
}

std::string controlled(const std::string& name, const std::string& controller) {
    return "<node name=\"" + name + "\"><instance_controller url=\"#" + controller + "\"/></node>";
}

// An empty list throws from at(0) and fails the test, where a default value could have passed for
// a real minimum.
float minimumX(const std::vector<Vec3>& points) {
    float x = points.at(0).x;
    for (const Vec3& p : points) x = std::min(x, p.x);
    return x;
}

TEST(ColladaControllerTest, SkinDrawsItsSourceMeshInTheBindShape) {
    orvant::test::LogCapture log;
    Imported imported(
        withControllers(skin("skin", "g", kBindShape),
                        controlled("body", "skin") +
                            "<node name=\"plain\"><instance_geometry url=\"#g\"/></node>"));
    zelvanor::scene::ISceneObject* body = imported.object("body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(imported.triangleCount(body), 2);
    // The quad's smallest x is 0 and the bind shape adds 5, giving 0 + 5 = 5.
    EXPECT_FLOAT_EQ(minimumX(imported.worldPositions(body)), 5.0f);
    for (const Vec3& n : body->getRenderable()->getVertexData()->getAttribute(1)) {
        // The matrix maps (x, y, z) to (x + 5, -z, y), without the translation for normals, so (0,
        // 0, 1) becomes (0, -1, 0). The small tolerance allows for rounding.
        EXPECT_TRUE(n.equals({0, -1, 0}, 1e-6f));
    }
    // The geometry placed directly keeps its own shape.
    EXPECT_FLOAT_EQ(minimumX(imported.worldPositions(imported.object("plain"))), 0.0f);
    EXPECT_TRUE(imported.materialOf(body)->getName() == "Stone");
    EXPECT_TRUE(log.has("INFO", "SceneFactory: controller skin drawn in its bind pose"))
        << log.text();
}

// The name becomes the test's suffix, and instanced is the id of the controller the node refers
// to.
struct ChainCase {
    const char* name;
    std::string controllers;
    const char* instanced;
};

class ColladaControllerChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ColladaControllerChainTest, ReachesTheGeometry) {
    Imported imported(
        withControllers(GetParam().controllers, controlled("body", GetParam().instanced)));
    ASSERT_NE(imported.object("body"), nullptr);
    EXPECT_EQ(imported.triangleCount(imported.object("body")), 2);
}

// The last case needs two steps: the node names the skin, the skin's source is the morph \"m\",
// and the morph's source is the geometry \"g\".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ColladaControllerChainTest,
    ::testing::Values(ChainCase{"SkinWithoutBindShape", skin("skin", "g", ""), "skin"},
                      ChainCase{"Morph", morph("m", "g"), "m"},
                      ChainCase{"SkinOverAMorph", morph("m", "g") + skin("skin", "m", kBindShape),
                                "skin"}),
    [](const auto& info) { return info.param.name; });

// Skin a takes its source from b and b from a, so no geometry is ever reached. The import has to
// end and report failure, as the scene has nothing else in it.
TEST(ColladaControllerTest, AControllerLoopPlacesNothing) {
    Imported looped(
        withControllers(skin("a", "b", "") + skin("b", "a", ""), controlled("body", "a")));
    EXPECT_FALSE(looped.loaded);
}

TEST(ColladaControllerTest, AnimationsAreIgnoredWithOneLine) {
    orvant::test::LogCapture log;
    // Two animations, so that a message logged per animation would appear twice.
    const std::string animations = library(
        "animations",
        "<animation id=\"a1\"><source id=\"t\"><float_array id=\"ta\" count=\"1\">0</float_array>"
        "</source></animation><animation id=\"a2\"/>");
    Imported imported(
        withControllers(skin("skin", "g", ""), controlled("body", "skin"), animations));
    EXPECT_NE(imported.object("body"), nullptr);
    const std::string text = log.text();
    const std::string line = "SceneFactory: animations are ignored";
    const std::size_t first = text.find(line);
    ASSERT_NE(first, std::string::npos) << text;
    // Searching on from just behind the first match must find nothing, which proves the line was
    // logged exactly once.
    EXPECT_EQ(text.find(line, first + 1), std::string::npos) << text;
}

// A triangle whose texture reads "UVSET", with TEXCOORD sets 0 (all 1) and 1 (all 7).
std::string twoSetDocument(const std::string& visualScene) {
    const std::string effect =
        "<effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><phong><diffuse><texture "
        "texture=\"img\" texcoord=\"UVSET\"/></diffuse></phong></technique></profile_COMMON>"
        "</effect>";
    // All corners of a set share one value, so any single coordinate tells which set was read: 1
    // for set 0 and 7 for set 1. Both sets use offset 0 and so follow the vertex index.
    const std::string mesh =
        source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0}, 3) + source("uvA", {1, 1, 1, 1, 1, 1}, 2) +
        source("uvB", {7, 7, 7, 7, 7, 7}, 2) + vertices("vtx", {"POSITION"}, {"pos"}) +
        "<triangles material=\"sym\" count=\"1\">" + input("VERTEX", "vtx", 0) +
        "<input semantic=\"TEXCOORD\" source=\"#uvA\" offset=\"0\" set=\"0\"/>"
        "<input semantic=\"TEXCOORD\" source=\"#uvB\" offset=\"0\" set=\"1\"/><p>0 1 2</p>"
        "</triangles>";
    return document(
        library("images", "<image id=\"img\"><init_from>a.png</init_from></image>") +
        library("effects", effect) +
        library("materials", "<material id=\"mat\"><instance_effect url=\"#fx\"/></material>") +
        library("geometries", geometry("g", "Tri", mesh)) +
        library("visual_scenes", "<visual_scene id=\"vs\">" + visualScene + "</visual_scene>"));
}

// A node placing the triangle with "UVSET" bound to a TEXCOORD set.
std::string placedWithSet(const std::string& name, int set) {
    // The link has two halves: the effect's texture asks for \"UVSET\", and this binding says
    // which numbered TEXCOORD set that name means for this instance.
    return "<node name=\"" + name +
           "\"><instance_geometry url=\"#g\"><bind_material><technique_common>"
           "<instance_material symbol=\"sym\" target=\"#mat\"><bind_vertex_input "
           "semantic=\"UVSET\" input_semantic=\"TEXCOORD\" input_set=\"" +
           std::to_string(set) +
           "\"/></instance_material></technique_common></bind_material></instance_geometry>"
           "</node>";
}

// Returns -1 when there are no texture coordinates, a value neither set contains, so a missing
// list can't be mistaken for a chosen set.
float firstU(Imported& imported, const std::string& name) {
    const auto& uv = imported.object(name)->getRenderable()->getVertexData()->getAttribute(6);
    return uv.empty() ? -1.0f : uv[0].x;
}

TEST(ColladaControllerTest, BindVertexInputChoosesTheTexcoordSet) {
    Imported imported(twoSetDocument(placedWithSet("n", 1)));
    const auto& uv = imported.object("n")->getRenderable()->getVertexData()->getAttribute(6);
    // One entry per corner of the triangle; this also guards the access to uv[0].
    ASSERT_EQ(uv.size(), 3u);
    EXPECT_FLOAT_EQ(uv[0].x, 7.0f);
}

// One geometry placed by instances that bind different sets: each reads its own.
TEST(ColladaControllerTest, BindVertexInputIsHonouredPerInstance) {
    // The bindings alternate between 1, 0 and 1, so a choice kept over from the previous instance
    // would show. The last node binds a material but no set, and is expected to read set 0.
    Imported imported(twoSetDocument(placedWithSet("one", 1) + placedWithSet("zero", 0) +
                                     placedWithSet("again", 1) +
                                     "<node name=\"plain\"><instance_geometry url=\"#g\">"
                                     "<bind_material><technique_common><instance_material "
                                     "symbol=\"sym\" target=\"#mat\"/></technique_common>"
                                     "</bind_material></instance_geometry></node>"));
    ASSERT_TRUE(imported.loaded.ok()) << imported.loaded.reason();
    EXPECT_FLOAT_EQ(firstU(imported, "one"), 7.0f);
    EXPECT_FLOAT_EQ(firstU(imported, "zero"), 1.0f);
    EXPECT_FLOAT_EQ(firstU(imported, "again"), 7.0f);
    EXPECT_FLOAT_EQ(firstU(imported, "plain"), 1.0f);
    // Equal bindings share one renderable, while a different binding needs its own, because the
    // texture coordinates are stored in the mesh.
    EXPECT_EQ(imported.object("one")->getRenderable(), imported.object("again")->getRenderable());
    EXPECT_NE(imported.object("one")->getRenderable(), imported.object("zero")->getRenderable());
    // The second mesh made from the geometry must hold its one triangle once, not a repeated copy.
    EXPECT_EQ(imported.triangleCount(imported.object("zero")), 1);
}

}  // namespace
