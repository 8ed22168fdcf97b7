/*
 * Checks that a project survives being written as text and read back, by comparing the text itself
 * and the objects after a load. Project::instance() outlives each test and passes pile up in it,
 * so expected strings are built from pass numbers asked for at run time. A test hands a scene to a
 * new pass and inspects written(), or goes through files in a temporary folder. Before a load,
 * live values are changed or known ones planted, so that a result can be traced to the file.
 */
#include "engine/project.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "materials/ctexture.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/materiallibrarymanager.h"
#include "project_test_support.h"
#include "scene/octreescene.h"
#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using projecttest::occurrences;
using projecttest::TempFolder;
using zelvanor::Project;
using zelvanor::materials::Material;
using zelvanor::materials::MaterialLibraryManager;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The project is the process's one instance: each test adds its own passes and takes its scenes
// back out of them before the scenes go away.
class ProjectTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (int index : scenePasses) project.setPassScene(index, nullptr);
    }

    // The pass is appended, so its index is the pass count minus one: 2 when two passes were there
    // before. The index is kept because later calls for this pass need it.
    int addPassOver(zelvanor::CEditorModel* model) {
        project.addPass();
        const int index = project.getNumPasses() - 1;
        project.setPassScene(index, model);
        scenePasses.push_back(index);
        return index;
    }

    // Tests add materials before addPassOver, so the scene is complete when the pass receives it.
    // The colour parts are exact in binary, which lets a saved colour be compared as text.
    static void addMaterial(zelvanor::scene::OctreeScene& scene, const char* name, float red) {
        Material material;
        material.setName(name);
        material.getColor().setDiffuse(zelvanor::math::Vec4(red, 0.5f, 0.25f, 1.0f));
        scene.addMaterial(material);
    }

    std::string written() const {
        std::ostringstream out;
        project.write(out);
        return out.str();
    }

    Project& project = Project::instance();
    std::vector<int> scenePasses;
    TempFolder folder;
};

TEST_F(ProjectTest, SavesLightsPassMaterialMapAndInlinePassLibrary) {
    zelvanor::scene::OctreeScene scene;
    addMaterial(scene, "Stone", 0.75f);
    addMaterial(scene, "Wood", 0.5f);
    const int p = addPassOver(&scene);
    const std::string n = std::to_string(p);
    // Lights keep what earlier tests gave them, so all are reset first. Lights 0 and 7 then get
    // their own values, because they are the first and the last that are written.
    for (int i = 0; i < Project::kLights; ++i) {
        project.lightPosition(i).set(0, 0, 1, 0);
        project.lightSpotDirection(i).set(0, 0, -1);
        project.lightWhere(i) = 0;
    }
    project.lightPosition(0).set(-1, 1, 1, 0);
    project.lightPosition(7).set(1.5f, 2.25f, -3, 1);
    project.lightWhere(7) = 2;

    const std::string text = written();
    EXPECT_EQ(0u, text.find("PROJECT\nPROPERTIES\nACTIVE CAMERA PASS=" + n +
                            "\nEND PROPERTIES\nLIGHTS\nLIGHT #0\n\tPOSITION=-1,1,1,0\n"
                            "\tSPOTDIR=0,0,-1\n\tLIGHTWHERE=0\nEND LIGHT\nLIGHT #1\n"))
        << text;
    EXPECT_TRUE(contains(text,
                         "LIGHT #7\n\tPOSITION=1.5,2.25,-3,1\n\tSPOTDIR=0,0,-1\n"
                         "\tLIGHTWHERE=2\nEND LIGHT\nEND LIGHTS\nPASSES\nPASS #0\n"))
        << text;
    // Both materials point at the pass's own library. Its name begins with a blank, which shows
    // after the arrow here and as the second blank after NAME= further down.
    EXPECT_TRUE(contains(text, "PASS #" + n +
                                   "\n\tMODEL NAME=\n\tMODEL PATH=./\n\tRT SIZE=512\n\tNUM RT=0\n"
                                   "\tCAMERA ATTACHMENT =0\n\tMATERIAL MAP\n\t\tStone=> Pass #" +
                                   n + ":Stone\n\t\tWood=> Pass #" + n +
                                   ":Wood\n\tEND MATERIAL MAP\nCAMERA EXPLORE\n"))
        << text;
    EXPECT_TRUE(contains(text, "END PASSES\nMATERIAL LIBS\n")) << text;
    EXPECT_TRUE(contains(
        text, "LIB\nNAME=  Pass #" + n + "\nMATERIAL\nNAME= Stone\nCOLOR\n0.75 0.5 0.25 1\n"))
        << text;
    // Only file libraries are listed; the pass library lives in the file itself.
    const std::string tail = "END MATERIAL LIBS\nUSE LIBS\nEND USE LIBS\nEND PROJECT\n";
    // The subtraction below is unsigned: with a shorter text it would wrap around and substr would
    // throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(tail, text.substr(text.size() - tail.size())) << text;
}

TEST_F(ProjectTest, UsedLibrariesAreTheMapsFileLibrariesInNameOrder) {
    zelvanor::scene::OctreeScene scene;
    addMaterial(scene, "Stone", 0.75f);
    addMaterial(scene, "Wood", 0.5f);
    addMaterial(scene, "Roof", 0.5f);
    const int p = addPassOver(&scene);
    auto& map = scene.getMaterialMap();
    // Entry 1 stays with the pass library and must not be listed. In entry order the others would
    // give zeta, alpha, alpha; the expected text has alpha once and before zeta, so names are
    // sorted and duplicates merged.
    map[0] = {"zeta", "Granite"};
    map[2] = {"alpha", "Tile"};
    map[3] = {"alpha", "Slate"};
    EXPECT_TRUE(contains(written(), "USE LIBS\nLIB= alpha\nLIB= zeta\nEND USE LIBS\n"));

    project.setPassScene(p, nullptr);
    EXPECT_FALSE(contains(written(), "USE LIBS")) << "no map entry is left";
}

// With no map entries at all the USE LIBS section is left out, whereas entries that name just the
// pass library give an empty section. The MATERIAL MAP lines are written either way.
TEST_F(ProjectTest, PassOverASceneWithoutMaterialsWritesNoUsedLibraries) {
    zelvanor::scene::OctreeScene scene;
    addPassOver(&scene);
    const std::string text = written();
    EXPECT_FALSE(contains(text, "USE LIBS")) << text;
    EXPECT_TRUE(contains(text, "\tMATERIAL MAP\n\tEND MATERIAL MAP\n")) << text;
}

TEST_F(ProjectTest, SavedProjectLoadsIntoAProjectThatHasPasses) {
    folder.write("town.spl",
                 "MATERIAL LIB= town\nMATERIAL\nNAME= Granite\nEND MATERIAL\nEND LIB\n");
    zelvanor::scene::OctreeScene scene;
    addMaterial(scene, "Stone", 0.75f);
    const int p = addPassOver(&scene);
    scene.getMaterialMap()[1] = {"town", "Granite"};
    project.lightPosition(3).set(4, 5, 6, 1);
    project.lightSpotDirection(3).set(0, -1, 0);
    project.lightWhere(3) = 5;
    project.setFile(folder.get(), "town.prj");
    ASSERT_TRUE(project.save());

    const std::string libraryName = Project::passLibraryName(p);
    auto& manager = MaterialLibraryManager::instance();
    Material* stone = manager.getMaterial(libraryName, "Stone");
    ASSERT_NE(nullptr, stone);
    // The saved colour, position and light setting are overwritten in memory. Without this the
    // checks after the load would pass even if it restored nothing.
    stone->getColor().setDiffuse(zelvanor::math::Vec4(0, 0, 0, 1));
    project.lightPosition(3).set(0, 0, 1, 0);
    project.lightWhere(3) = 0;

    const int before = project.getNumPasses();
    ASSERT_TRUE(project.load(folder.get(), "town.prj"));

    // Load appends instead of replacing. The file holds every pass the project had, so three
    // passes become six, and the last one loaded is the active one.
    EXPECT_EQ(2 * before, project.getNumPasses());
    EXPECT_EQ(project.getNumPasses() - 1, project.getActivePass());
    EXPECT_EQ(project.getPass(project.getActivePass())->getCamera(), project.getNavigationCamera());
    EXPECT_FLOAT_EQ(4, project.lightPosition(3).x);
    EXPECT_FLOAT_EQ(1, project.lightPosition(3).w);
    EXPECT_FLOAT_EQ(-1, project.lightSpotDirection(3).y);
    EXPECT_EQ(5, project.lightWhere(3));
    // The inline library keeps its leading blank and is read into the same material.
    EXPECT_EQ(nullptr, manager.getLibrary(libraryName.substr(1)));
    EXPECT_EQ(stone, manager.getMaterial(libraryName, "Stone"));
    EXPECT_FLOAT_EQ(0.75f, stone->getColor().getDiffuse().x);
    EXPECT_NE(nullptr, manager.getMaterial("town", "Granite"));
}

TEST_F(ProjectTest, LoadSkipsLightsOutsideTheTableNamelessLibrariesAndTheActivePassLine) {
    project.addPass();
    // Light 7 is the last in the table: if number 9 were clamped into range, this position would
    // become 9,9,9,9. Light 2 gets values that its broken POSITION line must leave alone.
    project.lightPosition(7).set(7, 7, 7, 7);
    project.lightPosition(2).set(2, 2, 2, 2);
    folder.write(
        "p.prj",
        "PROJECT\nPROPERTIES\nACTIVE CAMERA PASS=3\nEND PROPERTIES\n"
        "LIGHTS\n"
        "LIGHT #9\n\tPOSITION=9,9,9,9\nEND LIGHT\n"
        "LIGHT #-1\n\tPOSITION=8,8,8,8\nEND LIGHT\n"
        "LIGHT #2\n\tPOSITION=1,x,3,4\n\tLIGHTWHERE=4\nunknown line\nEND LIGHT\n"
        "END LIGHTS\nSOMETHING ELSE\nMATERIAL LIBS\nLIB\nEND MATERIAL LIBS\nEND PROJECT\n");
    const int active = project.getActivePass();
    LogCapture log;
    ASSERT_TRUE(project.load(folder.get(), "p.prj"));
    // One warning each is expected for light 9, light -1 and the nameless library. Unknown lines
    // and the position that does not scan are passed over silently.
    EXPECT_EQ(3, occurrences(log.text(), "WARN")) << log.text();
    EXPECT_TRUE(contains(log.text(), "Library without a name")) << log.text();
    EXPECT_TRUE(contains(log.text(), "Light number 9")) << log.text();
    EXPECT_FLOAT_EQ(7, project.lightPosition(7).x);
    EXPECT_FLOAT_EQ(2, project.lightPosition(2).y) << "a line that does not scan changes nothing";
    EXPECT_EQ(4, project.lightWhere(2));
    EXPECT_EQ(active, project.getActivePass());
}

TEST_F(ProjectTest, MaterialLabelsNameTheLoadedPassesTargets) {
    // Because load appends, the file's PASS #0 becomes pass k of the project. The texture label
    // therefore has to say k: labels use project numbers, not those in the file.
    const std::string k = std::to_string(project.getNumPasses());
    folder.write("rt.prj",
                 "PROJECT\nPASSES\nPASS #0\n\tRT SIZE=64\n\tNUM RT=2\nEND PASS\n"
                 "END PASSES\nMATERIAL LIBS\nLIB\nNAME=  Targets\nMATERIAL\n"
                 "NAME= Screen\nTEXTURES\nTEXTURE UNIT= 3\nLABEL= Pass #" +
                     k +
                     ": RT 1\nEND TEXTURES\nEND MATERIAL\nEND LIB\n"
                     "END MATERIAL LIBS\nEND PROJECT\n");
    ASSERT_TRUE(project.load(folder.get(), "rt.prj"));
    zelvanor::RenderPass* pass = project.getPass(std::stoi(k));
    ASSERT_NE(nullptr, pass);
    Material* screen = MaterialLibraryManager::instance().getMaterial(" Targets", "Screen");
    ASSERT_NE(nullptr, screen);
    // The unit holds the pass's own target object, not a second texture. In the file PASSES comes
    // before MATERIAL LIBS, so the target is known when the label is read.
    EXPECT_EQ(pass->getTarget(1), screen->getTextures().getUnit(3));
    EXPECT_EQ("Pass #" + k + ": RT 1", pass->getTarget(1)->getLabel());
    EXPECT_EQ(nullptr, project.getRenderTarget(std::stoi(k), 2)) << "only two targets";

    std::ostringstream out;
    screen->write(out, folder.get());
    EXPECT_TRUE(contains(out.str(), "TEXTURE UNIT= 3\nLABEL= Pass #" + k + ": RT 1\n"))
        << out.str();
}

TEST_F(ProjectTest, ReadingStopsAtTheEndOfATruncatedFile) {
    const std::string lights = "PROJECT\nLIGHTS\nLIGHT #1\n\tLIGHTWHERE=1\n";
    struct Case {
        std::string text;
        const char* section;
    };
    for (const Case& c :
         {Case{lights, "inside LIGHT"}, Case{lights + "END LIGHT\n", "inside LIGHTS"},
          Case{"PROJECT\nPASSES\nPASS #0\n\tRT SIZE=8\n", "inside PASS"},
          Case{"PROJECT\nMATERIAL LIBS\nLIB\nNAME=  T\nMATERIAL\nNAME= A\nCOLOR\n", "inside"},
          Case{"PROJECT\nUSE LIBS\n", "inside USE LIBS"}, Case{"PROJECT\n", "inside PROJECT"}}) {
        SCOPED_TRACE(c.text);
        folder.write("cut.prj", c.text);
        LogCapture log;
        EXPECT_FALSE(project.load(folder.get(), "cut.prj"));
        // The innermost open section reports the end, and the ones around it must stay quiet: a
        // cut inside LIGHT also leaves LIGHTS and PROJECT open, yet one error is logged.
        EXPECT_EQ(1, occurrences(log.text(), "ERROR")) << log.text();
        EXPECT_TRUE(contains(log.text(), c.section)) << log.text();
    }
    LogCapture log;
    EXPECT_FALSE(project.load(folder.get(), "missing.prj"));
    EXPECT_TRUE(contains(log.text(), "Cannot open file")) << log.text();
}

}  // namespace
