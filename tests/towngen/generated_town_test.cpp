/*
 * Generates a small town into a temporary folder and checks the result as its users see it: files
 * and images on disk, XML documents, and scenes read back through the engine's loaders. The
 * fixture holds the folder and the outcome of the generation in static members that its tests
 * share. Tests that need expected positions or flood levels call makeLayout again, so the size and
 * seed they pass must be those given to the generator. A derived fixture adds an OpenGL context
 * for the loads that create textures.
 */
#include <IL/il.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <limits>
#include <set>

#include "generator.h"
#include "geometry/boundingbox.h"
#include "layout.h"
#include "loader/cboloader.h"
#include "loader/colladaloader.h"
#include "loader/gltfloader.h"
#include "materials/ctexture.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "math/itransform.h"
#include "math/mat4.h"
#include "overlay.h"
#include "palette.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/isceneobject.h"
#include "scene/octreescene.h"
#include "support/gl_context.h"
#include "texturegen.h"

namespace towngen {
namespace {

namespace fs = boost::filesystem;

// A triangle copied out of a mesh along with its material's name, so it stays usable without the
// scene.
struct Triangle {
    P3 a, b, c;
    std::string material;
};

// Heights at which a vertical line through (x, z) meets the triangles.
std::vector<std::pair<float, std::string>> hitsAt(const std::vector<Triangle>& tris, float x,
                                                  float z) {
    std::vector<std::pair<float, std::string>> hits;
    for (const Triangle& t : tris) {
        // Twice the signed area of the triangle seen from above. It is near zero for walls and
        // degenerate triangles, which a vertical line does not cross at one point, and the
        // division below needs it non-zero.
        float d = (t.b.x - t.a.x) * (t.c.z - t.a.z) - (t.c.x - t.a.x) * (t.b.z - t.a.z);
        if (std::fabs(d) < 1e-9f) continue;
        // The weights of b and c at the point. With a (0,0,0), b (4,2,0), c (0,0,4) and the point
        // (1,1), d is 16, u and v are 0.25, and the height is 0.25 * 2 = 0.5.
        float u = ((x - t.a.x) * (t.c.z - t.a.z) - (t.c.x - t.a.x) * (z - t.a.z)) / d;
        float v = ((t.b.x - t.a.x) * (z - t.a.z) - (x - t.a.x) * (t.b.z - t.a.z)) / d;
        // The slack keeps a line through an edge shared by two triangles from slipping between
        // them; it may then be reported for both. Hits come in the order of the triangles, not of
        // height.
        if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) continue;
        hits.push_back({t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y), t.material});
    }
    return hits;
}

// A small town of both editions, written once for the whole test program.
class GeneratedTownTest : public ::testing::Test {
protected:
    // Runs before the first test of a suite, and also for GeneratedTownGLTest, which inherits it.
    static void SetUpTestSuite() {
        // The process id keeps test programs that run side by side out of each other's folder.
        root = new fs::path(fs::temp_directory_path() / ("towngen-" + std::to_string(getpid()) +
                                                         "-" + std::to_string(std::rand())));
        Options options;
        options.root = root->string();
        // Size and seed are repeated in the makeLayout calls below; change them together, or the
        // expected spots and flood levels will belong to another town.
        options.size = TownSize::Small;
        options.seed = 11;
        std::string error;
        generated = generateTown(options, *report, error);
        ASSERT_TRUE(generated) << error;
    }
    static void TearDownTestSuite() {
        boost::system::error_code code;
        // With an error code, a file that cannot be removed does not throw during the clean-up.
        fs::remove_all(*root, code);
        delete root;
    }
    // When generation failed, each test stops here instead of reporting files that were never
    // written.
    void SetUp() override { ASSERT_TRUE(generated); }

    static std::string path(const std::string& relative) { return (*root / relative).string(); }

    // Every triangle of the edition's scene files, read back with the engine's own reader.
    static std::vector<Triangle> readTriangles(TownEdition e, zelvanor::scene::OctreeScene& scene) {
        // A failed load is reported with EXPECT because ASSERT returns without a value, which a
        // function returning a vector cannot do. The caller's scene keeps the loaded objects, and
        // some tests call this for that alone.
        for (const char* file : {kTerrainFile, kStructuresFile})
            EXPECT_TRUE(zelvanor::CboLoader::load(&scene, path(editionFolder(e) + "/" + file)));
        std::vector<Triangle> tris;
        for (zelvanor::scene::ISceneObject* o : *scene.getAllObjects()) {
            auto* mesh = o->getRenderable();
            if (!mesh) continue;
            // Attribute 0 holds the positions. They are taken as stored, with no object transform
            // applied.
            const auto& pos = mesh->getVertexData()->getAttribute(0);
            for (auto* g : mesh->getMaterialGroups(0)) {
                std::string material = scene.getMaterialName(g->getMaterialId());
                const auto& idx = g->getIndexData()->getIndexList();
                // Writing the bound as i + 2 avoids an unsigned underflow on an empty list and
                // leaves out an incomplete last triple: 7 indices give two triangles.
                for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                    auto p = [&](std::size_t k) {
                        return P3(pos[idx[k]].x, pos[idx[k]].y, pos[idx[k]].z);
                    };
                    tris.push_back({p(i), p(i + 1), p(i + 2), material});
                }
            }
        }
        return tris;
    }

    static fs::path* root;
    static bool generated;
    static GenerationReport* report;
};

fs::path* GeneratedTownTest::root = nullptr;
bool GeneratedTownTest::generated = false;
GenerationReport* GeneratedTownTest::report = new GenerationReport();

TEST_F(GeneratedTownTest, WritesTheLayoutTheViewerLooksFor) {
    std::vector<std::string> files = {"bin/splash_valdora_XIV.jpg", "bin/splash_valdora_XXI.jpg",
                                      "texturas/caustic.jpg", "texturas/menus.png",
                                      "texturas/menuAjuda.png"};
    for (TownEdition e : {TownEdition::XIV, TownEdition::XXI}) {
        for (const char* f : {kTerrainFile, kStructuresFile, kObjectsFile, kFurnitureFile})
            files.push_back(editionFolder(e) + "/" + f);
        for (const MaterialRecipe& m : allMaterials(e)) {
            // Each material's texture needs a normal map beside it, whose name is derived from the
            // texture's.
            files.push_back("texturas/" + m.texture);
            files.push_back("texturas/" + normalMapFileName(m.texture));
        }
    }
    for (const std::string& f : files) EXPECT_TRUE(fs::is_regular_file(*root / f)) << f;
    // The folder names are spelled out here and not taken from editionFolder, so a change there
    // does not go unnoticed.
    EXPECT_TRUE(fs::is_directory(*root / "secxiv"));
    EXPECT_TRUE(fs::is_directory(*root / "secxxilite"));
}

TEST_F(GeneratedTownTest, ImagesHaveTheSizesTheOverlayDrawsAt) {
    struct Case {
        const char* file;
        int width, height;
    };
    for (const Case& c :
         {Case{"texturas/menus.png", 1024, 1024},
          Case{"texturas/menuAjuda.png", kHelpWidth, kHelpHeight},
          Case{"texturas/caustic.jpg", 256, 256}, Case{"texturas/grade.png", 64, 64},
          Case{"bin/splash_valdora_XIV.jpg", 640, 400}}) {
        // The 1 x 1 image is a placeholder for loadImage to fill.
        Image image(1, 1);
        ASSERT_TRUE(loadImage(path(c.file), image)) << c.file;
        EXPECT_EQ(image.width(), c.width) << c.file;
        EXPECT_EQ(image.height(), c.height) << c.file;
    }
}

TEST_F(GeneratedTownTest, MenuBandsSitWhereTheFoldedAndUnfoldedBarsLook) {
    // Load as the viewer does, lower-left origin: row r counts from the image's bottom.
    ilInit();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    // Without this DevIL keeps the file's own row order, and the row numbers below would count
    // from the wrong end.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    ASSERT_TRUE(ilLoadImage(path("texturas/menus.png").c_str()));
    ASSERT_TRUE(ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE));
    // The pointer is fetched after the conversion, which may move the pixels to a new buffer.
    const ILubyte* px = ilGetData();
    // Four bytes a pixel, 1024 pixels a row, alpha last: x 900 in row 183 is at byte 753171.
    auto alpha = [&](int x, int row) { return px[(row * 1024 + x) * 4 + 3]; };
    auto red = [&](int x, int row) { return px[(row * 1024 + x) * 4]; };
    // Title strips: the lowest 40 rows of each band, opaque right of the help strip.
    for (int row : {183, 222, 695, 734}) {
        EXPECT_GT(alpha(900, row), 128) << row;
        EXPECT_EQ(alpha(100, row), 0) << row;
    }
    // The map above the strip, up to the band's top row; nothing outside the bands.
    for (int row : {223, 511, 735, 1023}) EXPECT_EQ(alpha(100, row), 255) << row;
    // These rows lie just outside the bands, which cover rows 183 to 511 and 695 to 1023.
    for (int row : {0, 182, 512, 694}) EXPECT_EQ(alpha(100, row), 0) << row;
    // A map spot key (x, y) is y pixels below the band's top edge.
    for (TownEdition e : {TownEdition::XIV, TownEdition::XXI}) {
        // The XIV edition has the lower band. A keyY of 20 there is row 511 - 20 = 491.
        int bandTopRow = e == TownEdition::XIV ? 511 : 1023;
        for (const MapSpot& s : makeLayout(e, TownSize::Small, 11).spots) {
            EXPECT_GT(red(s.keyX, bandTopRow - s.keyY), 150) << s.keyX << "," << s.keyY;
            EXPECT_EQ(alpha(s.keyX, bandTopRow - s.keyY), 255);
        }
    }
    ilDeleteImages(1, &id);
}

TEST_F(GeneratedTownTest, HelpPanelStripIsItsLowestRows) {
    Image help(1, 1);
    ASSERT_TRUE(loadImage(path("texturas/menuAjuda.png"), help));
    int lit = 0;
    // Here rows count from the top, so the strip is the last kStripHeight rows. Bright pixels in
    // its first 200 columns stand for the title's letters.
    for (int y = help.height() - kStripHeight; y < help.height(); ++y)
        for (int x = 0; x < 200; ++x) lit += help.get(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(lit, 50) << "the folded strip carries its title";
    // One row above the strip the panel's own background must show, with exactly this alpha.
    EXPECT_EQ(help.get(10, help.height() - kStripHeight - 1).a, 215);
}

TEST_F(GeneratedTownTest, CausticsTile) {
    Image c(1, 1);
    ASSERT_TRUE(loadImage(path("texturas/caustic.jpg"), c));
    double seam = 0, inside = 0;
    for (int y = 0; y < c.height(); ++y) {
        // On a repeating texture the last column meets the first, so their difference should be
        // like that of two neighbours inside, here columns 100 and 101.
        seam += std::abs(c.get(0, y).r - c.get(c.width() - 1, y).r);
        inside += std::abs(c.get(100, y).r - c.get(101, y).r);
    }
    // The limit leaves room for JPEG noise: with 256 rows and an inside sum of 512 it is 1280 +
    // 1024 = 2304, or 9 levels a row.
    EXPECT_LT(seam, inside * 2.5 + c.height() * 4);
}

TEST_F(GeneratedTownTest, ColladaDocumentsAreWellFormedWithTheNamedObjects) {
    for (TownEdition e : {TownEdition::XIV, TownEdition::XXI}) {
        std::string file = path(editionFolder(e) + "/" + kObjectsFile);
        // XML_PARSE_NONET keeps the parser from fetching anything over the network. A document
        // that is not well formed gives null.
        xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
        ASSERT_NE(doc, nullptr) << file;
        std::set<std::string> nodes, materials;
        // The loop goes along the siblings and the recursion down to the children. A std::function
        // is used because the lambda has to call itself by name.
        std::function<void(xmlNodePtr)> walk = [&](xmlNodePtr n) {
            for (; n; n = n->next) {
                if (n->type != XML_ELEMENT_NODE) continue;
                xmlChar* name = xmlGetProp(n, BAD_CAST "name");
                std::string tag = reinterpret_cast<const char*>(n->name);
                if (name && tag == "node") nodes.insert(reinterpret_cast<char*>(name));
                if (name && tag == "material") materials.insert(reinterpret_cast<char*>(name));
                // xmlGetProp returns a copy that the caller has to free; the sets hold their own
                // strings.
                xmlFree(name);
                walk(n->children);
            }
        };
        walk(xmlDocGetRootElement(doc));
        // Comparing whole sets also fails on a node too many, not just on a missing one.
        EXPECT_EQ(nodes, (std::set<std::string>{"pPlane1", "cheia1", "cheia2", "skydome"}));
        bool water = false, sky = false;
        for (const std::string& m : materials) {
            // Materials are matched by a part of their name, so text before or after it does not
            // matter.
            water |= m.find("AguaOrvant") != std::string::npos;
            sky |= m.find("skydome") != std::string::npos;
        }
        EXPECT_TRUE(water && sky);
        // Validation is optional: it runs only when the variable gives the path of a schema.
        if (const char* schema = std::getenv("ORVANT_COLLADA_SCHEMA")) {
            xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(schema);
            xmlSchemaPtr s = xmlSchemaParse(pc);
            ASSERT_NE(s, nullptr);
            xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
            EXPECT_EQ(xmlSchemaValidateDoc(vc, doc), 0) << file;
            // The validation context refers to the schema, so it is freed first.
            xmlSchemaFreeValidCtxt(vc);
            xmlSchemaFree(s);
            xmlSchemaFreeParserCtxt(pc);
        }
        xmlFreeDoc(doc);
    }
}

TEST_F(GeneratedTownTest, SceneFilesReadBackWithGroundUnderEverySpot) {
    for (TownEdition e : {TownEdition::XIV, TownEdition::XXI}) {
        zelvanor::scene::OctreeScene scene;
        std::vector<Triangle> tris = readTriangles(e, scene);
        // Guards against a nearly empty scene, in which the checks below would say little.
        ASSERT_GT(tris.size(), 1000u);
        TownLayout town = makeLayout(e, TownSize::Small, 11);
        std::vector<P3> places;
        for (const MapSpot& s : town.spots) places.push_back(s.position);
        places.push_back(town.start);
        for (const P3& p : places) {
            // Starts at the lowest float, so a spot with nothing beneath it fails the first ground
            // check below.
            float ground = -std::numeric_limits<float>::max();
            for (auto& [y, material] : hitsAt(tris, p.x, p.z)) {
                // For a spot at height 5, no surface may lie from 4.6 to 7.2, which leaves room
                // for the walker, and the highest one below must be between 2.4 and 4.6.
                EXPECT_TRUE(y < p.y - 0.4f || y > p.y + 2.2f)
                    << material << " at " << y << " crowds the spot " << p.x << "," << p.y << ","
                    << p.z;
                if (y < p.y) ground = std::max(ground, y);
            }
            EXPECT_GT(ground, p.y - 2.6f) << p.x << "," << p.z;
            EXPECT_LT(ground, p.y - 0.4f) << p.x << "," << p.z;
        }
    }
}

TEST_F(GeneratedTownTest, MaterialsCarryTheViewerKindsAndTextures) {
    zelvanor::scene::OctreeScene scene;
    // The triangles are not needed; the call fills the scene, and the furniture is then added to
    // the same one so that the loop sees the materials of both.
    readTriangles(TownEdition::XIV, scene);
    // The benches come in the glTF document, with their textures inside.
    ilInit();
    ASSERT_TRUE(zelvanor::GltfLoader::load(
        &scene, path(editionFolder(TownEdition::XIV) + "/" + kFurnitureFile)));
    std::set<std::string> words;
    for (int i = 0; i < scene.getNumMaterials(); ++i) {
        const zelvanor::materials::Material* m = scene.getMaterial(i);
        for (const char* w : {"Reboco", "Telha", "Vidro", "Grade", "banco", "TerrenoVerde"})
            if (m->getName().find(w) != std::string::npos) words.insert(w);
        if (m->getName().find("Grade") != std::string::npos) {
            EXPECT_EQ(m->getRenderOrder(), 2);
        }
        if (m->getName().find("Vidro") != std::string::npos) {
            EXPECT_EQ(m->getTransparent(), 1);
        }
    }
    // One for each word in the list above; extend both together. A set counts a word once however
    // many materials carry it.
    EXPECT_EQ(words.size(), 6u);
}

TEST_F(GeneratedTownTest, FloodDrownsLowerStreets) {
    zelvanor::scene::OctreeScene scene;
    TownLayout town = makeLayout(TownEdition::XIV, TownSize::Small, 11);
    std::string street = materialFor(TownEdition::XIV, Role::Street).name;
    std::string quay = materialFor(TownEdition::XIV, Role::Quay).name;
    int drowned = 0, dryStreets = 0;
    for (const Triangle& t : readTriangles(TownEdition::XIV, scene)) {
        if (t.material != street && t.material != quay) continue;
        // The mean height of the corners decides for the whole triangle, so one that crosses a
        // flood level counts on one side only.
        float y = (t.a.y + t.b.y + t.c.y) / 3;
        if (y > kWaterLevel && y < town.floodLevel2) ++drowned;
        // Quays do not count as dry ground, since the point is that streets stay passable above
        // the high flood.
        if (t.material == street && y > town.floodLevel2) ++dryStreets;
    }
    EXPECT_GT(drowned, 10) << "paving between the normal and the high flood level";
    EXPECT_GT(dryStreets, 10) << "streets the high flood does not reach";
}

// The importer loads the textures it names, which needs an OpenGL context.
class GeneratedTownGLTest : public GeneratedTownTest {
protected:
    void SetUp() override {
        // The town is checked first, then the shared context is made current for this test.
        GeneratedTownTest::SetUp();
        ASSERT_STREQ(orvant::test::ensureGLContext(), "");
    }
};

TEST_F(GeneratedTownGLTest, ImporterFindsWaterAndFloodMarkersAtTheirLevels) {
    for (TownEdition e : {TownEdition::XIV, TownEdition::XXI}) {
        zelvanor::scene::OctreeScene scene;
        zelvanor::LoadResult loaded = zelvanor::SceneFactory().load(
            &scene, "file://" + path(editionFolder(e) + "/" + kObjectsFile));
        ASSERT_TRUE(loaded) << loaded.message();
        TownLayout town = makeLayout(e, TownSize::Small, 11);
        // Gives the height of an object's centre after its transform. The centre is copied first,
        // so transforming it leaves the bounding volume as it was. A missing object is reported
        // and gives 0, since the lambda must return a float.
        auto centreY = [&](const char* name) {
            zelvanor::scene::ISceneObject* o = scene.getObject(name);
            EXPECT_NE(o, nullptr) << name;
            if (!o) return 0.0f;
            zelvanor::math::Vec3 c = *o->getBoundingVolume()->getCenter();
            o->getTransform()->getMatrix()->transformPoint(c);
            return c.y;
        };
        EXPECT_NEAR(centreY("pPlane1"), kWaterLevel, 1e-4f);
        EXPECT_NEAR(centreY("cheia1"), town.floodLevel1, 1e-3f);
        EXPECT_NEAR(centreY("cheia2"), town.floodLevel2, 1e-3f);
        ASSERT_NE(scene.getObject("skydome"), nullptr);
        const auto& groups = scene.getObject("pPlane1")->getRenderable()->getMaterialGroups(0);
        // Must stop the test on failure, because groups[0] is read next.
        ASSERT_EQ(groups.size(), 1u);
        const zelvanor::materials::Material* water = scene.getMaterial(groups[0]->getMaterialId());
        EXPECT_NE(water->getName().find("AguaOrvant"), std::string::npos);
        EXPECT_EQ(water->getRenderOrder(), 1);
        auto* data = scene.getObject("cheia1")->getRenderable()->getVertexData();
        // There must be one tangent for each position.
        EXPECT_EQ(data->getGenericAttribute(zelvanor::render::ATTRIBUTE_TANGENT).size(),
                  data->getAttribute(0).size());
    }
}

TEST_F(GeneratedTownGLTest, StreetFurnitureIsOneGlbWithItsTexturesInside) {
    for (TownEdition e : {TownEdition::XIV, TownEdition::XXI}) {
        zelvanor::scene::OctreeScene scene;
        std::string reason;
        const std::string file = path(editionFolder(e) + "/" + kFurnitureFile);
        ASSERT_TRUE(zelvanor::GltfLoader::load(&scene, file, &reason)) << reason;
        // Without this the loops below would pass on a scene with no objects.
        ASSERT_FALSE(scene.getAllObjects()->empty());
        for (zelvanor::scene::ISceneObject* object : *scene.getAllObjects()) {
            for (auto* group : object->getRenderable()->getMaterialGroups(0)) {
                const auto* texture =
                    scene.getMaterial(group->getMaterialId())->getTextures().getUnit(0);
                // Stops before the texture is used; isLoaded then tells a texture that is merely
                // named from one whose image was read.
                ASSERT_NE(texture, nullptr) << object->getName();
                EXPECT_TRUE(texture->isLoaded()) << texture->getFileName();
            }
        }
    }
}

}  // namespace
}  // namespace towngen
