/*
 * Runs SceneFactory on COLLADA files in temporary places and checks the scene it fills: object
 * names and order, transforms, materials, textures, diagnostics and failure reasons. The string
 * helpers build a document around one quad, whose parts refer to each other by id: a node
 * instances the geometry, its triangles carry a symbol, the symbol leads to a material and the
 * material to an effect. Most import tests go through Imported, which loads in its constructor.
 * Tests that expect a failure or use several folders call the factory themselves, and the material
 * table is also tried on a bare Material.
 */
#include "loader/colladaloader.h"
#include "loader/materialtable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "colladatestdocs.h"
#include "materials/ctexture.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "mendral/filepath.h"
#include "scene/isceneobject.h"
#include "scene/octreescene.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace {

using namespace orvant::test::dae;
using orvant::test::LogCapture;
using orvant::test::TempFile;
using zelvanor::SceneFactory;
using zelvanor::materials::Material;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;

// The id is what symbols and targets refer to, while name is what the imported material is called.
// Tests give the two different values to tell which one was used. The # in front of fx is added
// here.
std::string material(const std::string& id, const std::string& name, const std::string& fx) {
    return "<material id=\"" + id + "\" name=\"" + name + "\"><instance_effect url=\"#" + fx +
           "\"/></material>";
}

// The diffuse argument is child markup, either a color element such as kRed or a texture element.
std::string lambert(const std::string& id, const std::string& diffuse) {
    return "<effect id=\"" + id + "\"><profile_COMMON><technique sid=\"t\"><lambert><diffuse>" +
           diffuse + "</diffuse></lambert></technique></profile_COMMON></effect>";
}

const std::string kRed = "<color>1 0 0 1</color>";

// The element is written row by row, so x, y and z each close one of the first three rows. In the
// engine's column-major data they are found at 12 to 14, where Imported::translation reads them.
std::string matrix(float x, float y, float z) {
    std::ostringstream text;
    text << "<matrix>1 0 0 " << x << " 0 1 0 " << y << " 0 0 1 " << z << " 0 0 0 1</matrix>";
    return text.str();
}

// Without a binding the symbol on the triangles is itself taken as the material id.
std::string instance(const std::string& geometryId, const std::string& binding = "") {
    return "<instance_geometry url=\"#" + geometryId + "\">" + binding + "</instance_geometry>";
}

// The symbol has to equal the one on the triangles for the binding to take effect. The target is a
// material id without the #.
std::string bindMaterial(const std::string& symbol, const std::string& target) {
    return "<bind_material><technique_common><instance_material symbol=\"" + symbol +
           "\" target=\"#" + target + "\"/></technique_common></bind_material>";
}

// One quad geometry "g" whose triangles use symbol, the given materials and effects, and a
// visual scene made of nodes.
std::string scene(const std::string& symbol, const std::string& materials,
                  const std::string& effects, const std::string& nodes) {
    // The ids g and vs are fixed here, so nodes must place the geometry as g.
    return document(
        library("effects", effects) + library("materials", materials) +
        library("geometries", geometry("g", "Quad", quadMesh(symbol))) +
        library("visual_scenes", "<visual_scene id=\"vs\">" + nodes + "</visual_scene>") +
        "<scene><instance_visual_scene url=\"#vs\"/></scene>");
}

// Symbol and material id are both stone, so nodes need no bind_material to get the red material.
std::string basicScene(const std::string& nodes) {
    return scene("stone", material("stone", "Stone", "fx"), lambert("fx", kRed), nodes);
}

// Unlike the class of the same name in colladaimport.h, this one checks the load itself and does
// not keep the result. A failed load is recorded but does not stop the test, so the body still
// runs against whatever world holds.
class Imported {
public:
    explicit Imported(const std::string& text) : file(".dae", text) {
        zelvanor::LoadResult loaded = SceneFactory().load(&world, "file://" + file.getPath());
        EXPECT_TRUE(loaded) << loaded.message();
    }
    std::vector<ISceneObject*> objects() { return *world.getAllObjects(); }
    ISceneObject* object(const std::string& name) { return world.getObject(name); }
    // Neither the renderable nor the group number is checked, so the object must have been
    // imported with at least that many groups.
    Material* materialOf(ISceneObject* object, int group = 0) {
        return world.getMaterialById(
            object->getRenderable()->getMaterialGroups(-1)[group]->getMaterialId());
    }
    std::vector<float> translation(ISceneObject* object) {
        const float* m = object->getTransform()->getMatrix()->data();
        return {m[12], m[13], m[14]};
    }

    // Kept for the whole test, because expected texture names and URIs are built from its folder
    // and path.
    TempFile file;
    OctreeScene world;
};

TEST(SceneFactoryTest, ImportsAGeometryInstanceAsANamedObject) {
    Imported imported(basicScene("<node name=\"wall\">" + instance("g") + "</node>"));
    ASSERT_EQ(imported.objects().size(), 1u);
    ISceneObject* wall = imported.object("wall");
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(wall->getRenderable(), nullptr);
    // The object is named after its node, but the mesh keeps the name of its geometry.
    EXPECT_EQ(wall->getRenderable()->getName(), "Quad");
    EXPECT_EQ(wall->getRenderable()->getVertexCount(), 4);
    EXPECT_EQ(wall->getRenderable()->getVertexData()->getGenericAttribute(15).size(), 4u);
    Material* stone = imported.materialOf(wall);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->getName(), "Stone");
    EXPECT_FLOAT_EQ(stone->getColor().getDiffuse().x, 1.0f);
}

// A node's matrix applies inside its parent's: moved adds (0, 5, 0) to the parent's (10, 0, 0) and
// ends at (10, 5, 0), while plain has no matrix and takes the parent's place. The node root comes
// after parent on the same level, so a position of (0, 0, 0) shows that the parent's matrix is no
// longer in force there.
TEST(SceneFactoryTest, NodeMatricesComposeWithTheParents) {
    Imported imported(basicScene(
        "<node name=\"parent\">" + matrix(10, 0, 0) + "<node name=\"plain\">" + instance("g") +
        "</node>" + "<node name=\"moved\">" + matrix(0, 5, 0) + instance("g") + "</node>" +
        instance("g") + "</node>" + "<node name=\"root\">" + instance("g") + "</node>"));
    EXPECT_EQ(imported.translation(imported.object("plain")), (std::vector<float>{10, 0, 0}));
    EXPECT_EQ(imported.translation(imported.object("moved")), (std::vector<float>{10, 5, 0}));
    EXPECT_EQ(imported.translation(imported.object("parent")), (std::vector<float>{10, 0, 0}));
    EXPECT_EQ(imported.translation(imported.object("root")), (std::vector<float>{0, 0, 0}));
    // Children are added before their parent's own geometry.
    std::vector<std::string> order;
    for (ISceneObject* object : imported.objects()) order.push_back(object->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"plain", "moved", "parent", "root"}));
}

TEST(SceneFactoryTest, TwoInstancesOfOneNodeGetEqualTransformsOfTheirOwn) {
    Imported imported(basicScene("<node name=\"twin\">" + matrix(1, 2, 3) + instance("g") +
                                 instance("g") + "</node>"));
    std::vector<ISceneObject*> objects = imported.objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->getName(), "twin");
    EXPECT_EQ(objects[1]->getName(), "twin");
    // The transforms have equal values but are separate objects, so moving one instance leaves the
    // other where it is. The renderable, in contrast, is shared, and a change to its vertex data
    // shows in both.
    EXPECT_NE(objects[0]->getTransform(), objects[1]->getTransform());
    EXPECT_EQ(imported.translation(objects[0]), imported.translation(objects[1]));
    EXPECT_EQ(objects[0]->getRenderable(), objects[1]->getRenderable());
}

// A second material has the symbol as its id and is named Wrong, so the test fails if the symbol
// is used as an id in spite of the binding.
TEST(SceneFactoryTest, BindMaterialMapsTheSymbolToItsTarget) {
    Imported imported(
        scene("sym", material("stone", "Stone", "fx") + material("sym", "Wrong", "fx"),
              lambert("fx", kRed),
              "<node name=\"n\">" + instance("g", bindMaterial("sym", "stone")) + "</node>"));
    EXPECT_EQ(imported.materialOf(imported.object("n"))->getName(), "Stone");
}

// Uses the same pair of ids without a binding, so now the material whose id is the symbol must be
// chosen.
TEST(SceneFactoryTest, WithoutBindMaterialTheSymbolIsTheMaterialId) {
    Imported imported(scene("sym",
                            material("stone", "Stone", "fx") + material("sym", "Right", "fx"),
                            lambert("fx", kRed), "<node name=\"n\">" + instance("g") + "</node>"));
    EXPECT_EQ(imported.materialOf(imported.object("n"))->getName(), "Right");
}

// Both nodes lead to the same material, so the second placement must find the one already stored
// instead of adding another.
TEST(SceneFactoryTest, MaterialsSharedByGroupsAreStoredOnce) {
    Imported imported(basicScene("<node name=\"a\">" + instance("g") + "</node><node name=\"b\">" +
                                 instance("g") + "</node>"));
    EXPECT_EQ(imported.world.getNumMaterials(), 1);
}

struct FallbackCase {
    const char* name;
    // The expectedName is the material's own name if its element was found, and the symbol if none
    // could be chosen.
    std::string symbol, materials, effects, binding, expectedName;
};

class SceneFactoryFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(SceneFactoryFallbackTest, UsesADefaultMaterialAndWarns) {
    const FallbackCase& c = GetParam();
    // Capturing has to begin before the import, during which the warning is written.
    LogCapture log;
    Imported imported(scene(c.symbol, c.materials, c.effects,
                            "<node name=\"n\">" + instance("g", c.binding) + "</node>"));
    Material* bound = imported.materialOf(imported.object("n"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->getName(), c.expectedName);
    // Compares with a newly made Material instead of a fixed number, so the test follows the class
    // if its default colour changes.
    EXPECT_FLOAT_EQ(bound->getColor().getDiffuse().x, Material().getColor().getDiffuse().x);
    EXPECT_TRUE(log.contains("WARN")) << log.text();
}

// NoMatchingInstanceMaterial does have a material with the id m, but its binding speaks only of
// the symbol elsewhere. Once a bind_material is present the symbol is not tried as an id, so the
// default material is called m and not Other. NoCommonProfile and MaterialWithoutEffect find their
// material but no colours for it, and therefore keep its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFactoryFallbackTest,
    ::testing::Values(
        FallbackCase{"NoCommonProfile", "m", material("m", "Shiny", "fx"),
                     "<effect id=\"fx\"><profile_GLSL><technique sid=\"t\"><pass/></technique>"
                     "</profile_GLSL></effect>",
                     "", "Shiny"},
        FallbackCase{"UnresolvedUri", "missing", material("m", "Other", "fx"), lambert("fx", kRed),
                     "", "missing"},
        FallbackCase{"NoMatchingInstanceMaterial", "m", material("m", "Other", "fx"),
                     lambert("fx", kRed), bindMaterial("elsewhere", "m"), "m"},
        FallbackCase{"MaterialWithoutEffect", "m", "<material id=\"m\" name=\"Bare\"/>",
                     lambert("fx", kRed), "", "Bare"}),
    [](const auto& info) { return info.param.name; });

struct TableCase {
    // Serves both as the material's name and as the test's suffix, so it is limited to characters
    // that gtest accepts.
    const char* name;
    int materialId, renderOrder, transparent;
    float alpha;
    bool blend;
};

class MaterialTableTest : public ::testing::TestWithParam<TableCase> {};

// AguaOrvantVidro begins with AguaOrvant, which alone gives id 1 and alpha 0.75, yet it ends with
// id 2 and alpha 0.5. The order of the table's entries therefore matters. Case matters too: vidro
// in lower case ends with id 0, alpha 1 and no blending.
TEST_P(MaterialTableTest, LaterEntriesOverrideEarlierOnes) {
    const TableCase& c = GetParam();
    Material material;
    // The name must be set before the table is applied, since the table goes by it.
    material.setName(c.name);
    zelvanor::applyMaterialTable(material);
    EXPECT_EQ(material.getMaterialId(), c.materialId);
    EXPECT_EQ(material.getRenderOrder(), c.renderOrder);
    EXPECT_EQ(material.getTransparent(), c.transparent);
    EXPECT_FLOAT_EQ(material.getColor().getDiffuse().w, c.alpha);
    EXPECT_EQ(material.getState().blend, c.blend);
    // The blend factors are compared only where blending is on; the other cases demand nothing of
    // them.
    if (c.blend) {
        EXPECT_EQ(material.getState().blendSource, 0x0302);
        EXPECT_EQ(material.getState().blendDest, 0x0303);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, MaterialTableTest,
                         ::testing::Values(TableCase{"AguaOrvantVidro", 2, 1, 1, 0.5f, true},
                                           TableCase{"AguaOrvant", 1, 1, 1, 0.75f, true},
                                           TableCase{"RebocoGrey", 3, 0, 0, 1.0f, false},
                                           TableCase{"MyGrade_01", 3, 2, 1, 1.0f, false},
                                           TableCase{"skydome", 4, 0, 0, 1.0f, false},
                                           TableCase{"vidro", 0, 0, 0, 1.0f, false}),
                         [](const auto& info) { return info.param.name; });

// The material's name decides, not its id m or the node's name river. The alpha of 1 in kRed is
// replaced by the table's 0.5.
TEST(SceneFactoryTest, TableAppliesToTheImportedMaterialName) {
    Imported imported(scene("m", material("m", "AguaOrvantVidro", "fx"), lambert("fx", kRed),
                            "<node name=\"river\">" + instance("g") + "</node>"));
    Material* water = imported.materialOf(imported.object("river"));
    EXPECT_EQ(water->getMaterialId(), 2);
    EXPECT_FLOAT_EQ(water->getColor().getDiffuse().w, 0.5f);
}

// Both nodes share one mesh, so scaling at each placement would apply the factors twice, and
// corner (1, 1) would end at (4, 36) instead of (2, 6).
TEST(SceneFactoryTest, MayaProfileScalesEachVertexOnceEvenWhenPlacedTwice) {
    const std::string effects =
        "<effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><lambert><diffuse>"
        "<texture texture=\"img\" texcoord=\"UV\"><extra><technique profile=\"MAYA\">"
        "<repeatU>2</repeatU><repeatV>3</repeatV><coverageU>1</coverageU><coverageV>0.5"
        "</coverageV></technique></extra></texture></diffuse></lambert></technique>"
        "</profile_COMMON></effect>";
    // This document has no scene element, so the visual scene has to be found without being
    // instanced.
    Imported imported(
        document(library("images", "<image id=\"img\"><init_from>stone.jpg</init_from></image>") +
                 library("effects", effects) + library("materials", material("m", "Stone", "fx")) +
                 library("geometries", geometry("g", "Quad", quadMesh("m"))) +
                 library("visual_scenes", "<visual_scene id=\"vs\"><node name=\"a\">" +
                                              instance("g") + "</node><node name=\"b\">" +
                                              instance("g") + "</node></visual_scene>")));
    const auto& uv = imported.object("a")->getRenderable()->getVertexData()->getAttribute(6);
    // Stops the test before uv[2] is read from a list that may be too short.
    ASSERT_EQ(uv.size(), 4u);
    EXPECT_FLOAT_EQ(uv[2].x, 2.0f);  // (1, 1) scaled by (2 / 1, 3 / 0.5)
    EXPECT_FLOAT_EQ(uv[2].y, 6.0f);
}

// Follows a texture all the way from the image id to the material stored in the scene, including
// the second name derived with -NM.
TEST(SceneFactoryTest, DiffuseTextureAndItsNormalMapReachTheSceneMaterial) {
    Imported imported(document(
        library("images", "<image id=\"img\"><init_from>stone.jpg</init_from></image>") +
        library("effects", lambert("fx", "<texture texture=\"img\" texcoord=\"UV\"/>")) +
        library("materials", material("m", "Stone", "fx")) +
        library("geometries", geometry("g", "Quad", quadMesh("m"))) +
        library("visual_scenes", "<visual_scene id=\"vs\"><node name=\"a\">" + instance("g") +
                                     "</node>"
                                     "</visual_scene>")));
    Material* stone = imported.materialOf(imported.object("a"));
    const std::string folder = imported.file.getFolder();
    ASSERT_NE(stone->getTextures().getUnit(1), nullptr);
    EXPECT_EQ(stone->getTextures().getUnit(0)->getFileName(),
              zelvanor::FilePath(folder + "stone.jpg").toPath());
    EXPECT_EQ(stone->getTextures().getUnit(1)->getFileName(),
              zelvanor::FilePath(folder + "stone-NM.jpg").toPath());
}

// Diagnostics are read by people comparing runs: their words and levels stay as they are.
TEST(SceneFactoryTest, ImportWritesItsDiagnosticLines) {
    // The elements repeatV and coverageU are left out, so the expected lines show 1 for them:
    // Repeat (2,1) and Coverage (1,0.5).
    const std::string effects =
        "<effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><lambert>"
        "<emission><color>0.5 0 0 1</color></emission><diffuse>"
        "<texture texture=\"img\" texcoord=\"UV\"><extra><technique profile=\"MAYA\">"
        "<repeatU>2</repeatU><coverageV>0.5</coverageV></technique></extra></texture></diffuse>"
        "</lambert></technique></profile_COMMON></effect>";
    const std::string text =
        document(library("images", "<image id=\"img\"><init_from>stone.jpg</init_from></image>") +
                 library("effects", effects) + library("materials", material("m", "Stone", "fx")) +
                 library("geometries", geometry("g", "Quad", quadMesh("m"))) +
                 library("visual_scenes", "<visual_scene id=\"vs\"><node name=\"a\">" +
                                              instance("g") + "</node></visual_scene>"));
    // Two captures are needed, as some diagnostics go to the log with a level and others are
    // printed to standard output. Both must be running before the import starts.
    LogCapture log;
    ::testing::internal::CaptureStdout();
    Imported imported(text);
    // Ends the capture before the checks, so that their own messages reach the console.
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string uri = "file://" + imported.file.getPath();
    const std::string expected[] = {
        "Loaded Material Group: m\n",
        "pMaterialNodeURI: #m\n",
        "Emissive: 0.500000 0.000000 0.000000 1.000000 \n",
        "sampler2D: not found\n",
        "Root URI: " + uri + "\n",
        "Texture URI: " + uri + "#img\n",
        "Loading Texture[0]: " + imported.file.getFolder() + "stone.jpg \n",
        "Maya Texture Profile (Inside): Repeat (U,V): (2,1) Coverage (U,V): (1,0.5) \n",
        "Maya Texture Profile (Outside): Repeat (U,V): (2,1) Coverage (U,V): (1,0.5) \n"};
    // Each search starts where the previous line was found. Other output may stand between the
    // expected lines, but a line that appears only before its predecessor counts as missing.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        at = out.find(line, at);
        ASSERT_NE(at, std::string::npos) << "missing in order: " << line << "in\n" << out;
    }
    // Pairs of level and text. Each is looked up by itself, so unlike the printed lines these are
    // not tied to an order.
    const std::pair<const char*, std::string> lines[] = {
        {"INFO", "SceneFactory: Loading " + uri},
        {"INFO", "SceneFactory: Registered integration library"},
        {"INFO", "SceneFactory: DAE file load success"},
        {"INFO", "Loading Mesh: Quad"},
        {"INFO", "debug: intObject: "},
        {"INFO", "Found 4 input arrays"},
        {"INFO", "Parent's name: Quad"},
        {"INFO", "Maya Profile Repeat(2.00,1.00), Coverage(1.00,0.50)"}};
    for (const auto& line : lines) EXPECT_TRUE(log.has(line.first, line.second)) << line.second;
}

// The engine hands the factory the URI that FilePath writes, which keeps the folder's name as it
// is; the document and the texture beside it must still be found.
TEST(SceneFactoryTest, DocumentAndItsTextureLoadFromAFolderOfAnyName) {
    const std::string textured =
        document(library("images", "<image id=\"img\"><init_from>stone.jpg</init_from></image>") +
                 library("effects", lambert("fx", "<texture texture=\"img\" texcoord=\"UV\"/>")) +
                 library("materials", material("m", "Stone", "fx")) +
                 library("geometries", geometry("g", "Quad", quadMesh("m"))) +
                 library("visual_scenes", "<visual_scene id=\"vs\"><node name=\"a\">" +
                                              instance("g") + "</node></visual_scene>"));
    orvant::test::TempDir dir;
    // The names hold a space, bytes outside ASCII and characters with a meaning in URIs: # starts
    // a fragment and % starts an escape. In a%41 the escape is valid and would decode to aA, a
    // different folder, so the name must not be decoded on the way to the file.
    for (const char* folder : {"old town", "vil\xC3\xA3o", "no#1", "100%", "a%41"}) {
        SCOPED_TRACE(folder);
        const std::string path = dir.write(std::string(folder) + "/town.dae", textured);
        // A new scene for each folder, so that the object a can only come from the current load.
        OctreeScene world;
        zelvanor::LoadResult loaded = SceneFactory().load(&world, zelvanor::FilePath(path).toUri());
        ASSERT_TRUE(loaded) << loaded.message();
        ISceneObject* placed = world.getObject("a");
        ASSERT_NE(placed, nullptr);
        zelvanor::materials::CTexture* texture =
            world
                .getMaterialById(placed->getRenderable()->getMaterialGroups(-1)[0]->getMaterialId())
                ->getTextures()
                .getUnit(0);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getFileName(),
                  zelvanor::FilePath(dir.file(folder) + "/stone.jpg").toPath());
    }
}

TEST(SceneFactoryTest, ABrokenGeometryDoesNotDropItsSiblingInstances) {
    // Has one position but no triangles, so its conversion yields no mesh. It is instanced before
    // the good quad, which shows that the node's remaining instances are still handled after the
    // failure.
    std::string broken =
        geometry("bad", "Bad", source("p", {0, 0, 0}, 3) + vertices("v", {"POSITION"}, {"p"}));
    Imported imported(document(
        library("effects", lambert("fx", kRed)) +
        library("materials", material("stone", "Stone", "fx")) +
        library("geometries", broken + geometry("g", "Quad", quadMesh("stone"))) +
        library("visual_scenes", "<visual_scene id=\"vs\"><node name=\"n\">" + instance("bad") +
                                     instance("g") + "</node></visual_scene>")));
    EXPECT_EQ(imported.objects().size(), 1u);
}

struct FailureCase {
    const char* name;
    std::string text;  // empty: no file at all
    // The reason must begin with message and may contain detail at any place. An empty detail
    // matches every reason.
    const char* message;
    const char* detail;
};

class SceneFactoryFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SceneFactoryFailureTest, FailsWithItsReasonAndTheFile) {
    const FailureCase& c = GetParam();
    TempFile file(".dae", c.text);
    const std::string path = c.text.empty() ? file.getPath() + ".absent" : file.getPath();
    OctreeScene world;
    zelvanor::LoadResult result = SceneFactory().load(&world, "file://" + path);
    ASSERT_FALSE(result) << "no failure reported";
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(result.reason().rfind(c.message, 0), 0u) << result.reason();
    EXPECT_NE(result.reason().find(c.detail), std::string::npos) << result.reason();
    EXPECT_EQ(result.file(), path);
}

// Each entity repeats the one before it ten times: a has 10 characters, b 100 and c 1000. The
// expected detail speaks of the document type, so the refusal rests on the declaration itself and
// not on the size of the expanded text.
const std::string kLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE COLLADA [<!ENTITY a \"aaaaaaaaaa\">"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
    "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
    "<asset><title>&c;</title></asset></COLLADA>";

// The first two cases fail while the file is being read. The other two have readable documents:
// one has no visual scene, and the other has nodes that place no geometry, so the scene would stay
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFactoryFailureTest,
    ::testing::Values(
        FailureCase{"MissingFile", "", "DAE file load failure", "cannot open"},
        FailureCase{"EntityExpansion", kLaughs, "DAE file load failure", "document type"},
        FailureCase{"NoVisualScene", document("<asset/>"), "No <visual_scene> in DAE file", ""},
        FailureCase{"OnlyEmptyNodes",
                    basicScene("<node name=\"a\"><node name=\"b\"/></node><node name=\"c\"/>"),
                    "No objects were loaded into world", ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
