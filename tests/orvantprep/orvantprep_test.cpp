/*
 * Saves small scene files with CboLoader, runs the tool's info command on them and compares the
 * figures it prints as text and as JSON. The fixture writes one scene per test before the body
 * runs and removes it afterwards; its expected figures all follow from the meshes made in SetUp,
 * so changing those means working out the numbers again. The last test stands outside the fixture
 * because it needs a scene with an incomplete attribute list.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>

#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "prepscene_testing.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "sceneinfo.h"

namespace {

using orvantprep::testing::runTool;
using orvantprep::testing::ToolRun;
using zelvanor::math::Vec3;

// Triangles share no vertices: 2 triangles give 6 positions and the indices 0 to 5. Triangle t has
// its third corner at z = t * 0.1, so the triangle count also sets the depth of the bounds.
zelvanor::geometry::Mesh* mesh(const std::string& name, int triangles, int materialId, float x) {
    auto* m = new zelvanor::geometry::Mesh();
    m->setName(name);
    zelvanor::render::AttributeList positions;
    for (int t = 0; t < triangles; ++t) {
        positions.insert(positions.end(), {Vec3(x, 0, 0), Vec3(x + 1, 0, 0), Vec3(x, 1, t * 0.1f)});
    }
    m->getVertexData()->setAttribute(0, positions);
    zelvanor::materials::MaterialGroup group;
    group.setMaterialId(materialId);
    zelvanor::render::IndexList indices(positions.size());
    std::iota(indices.begin(), indices.end(), 0u);
    group.setIndices(indices);
    m->addMaterialGroup(&group);
    return m;
}

void add(zelvanor::scene::OctreeScene& scene, const std::string& name,
         zelvanor::geometry::Mesh* m) {
    auto* object = new zelvanor::scene::SceneObject();
    object->setName(name);
    object->setTransform(new zelvanor::math::SimpleTransform());
    object->setRenderable(m);
    scene.add(object);
}

class OrvantPrepTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id together keep tests that run at the same time from overwriting
        // each other's file.
        path = ::testing::TempDir() + "orvantprep_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid()) + ".cbo";
        zelvanor::scene::OctreeScene scene;
        // The order matters: mesh() refers to these by number, 0 for stone and 1 for the river.
        // The quotes in the second name make the JSON output escape them.
        for (const char* name : {"stone", "water \"river\""}) {
            zelvanor::materials::Material material;
            material.setName(name);
            scene.addMaterial(material);
        }
        // One mesh under two objects separates the counts: 3 objects but 2 meshes and 2 groups,
        // while triangles add up per object, 2 + 2 + 3 = 7.
        auto* shared = mesh("shared", 2, 0, 0);
        add(scene, "a", shared);
        add(scene, "b", shared);
        add(scene, "c", mesh("own", 3, 1, -4));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // file that was not saved.
        ASSERT_TRUE(zelvanor::CboLoader::save(&scene, path));
    }
    void TearDown() override { std::remove(path.c_str()); }
    std::string path;
};

TEST_F(OrvantPrepTest, RunsWithoutAnyDisplay) {
    // Looks at the test's own environment, which the tool inherits through popen; the runner must
    // leave DISPLAY unset for this to pass.
    EXPECT_EQ(nullptr, std::getenv("DISPLAY"));
}

TEST_F(OrvantPrepTest, InfoPrintsTheFigures) {
    ToolRun result = runTool("info " + path);
    ASSERT_EQ(0, result.status) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Scene type: Octree\n")) << result.out;
    EXPECT_NE(std::string::npos, result.out.find("Objects: 3\n  SimpleObject: 3\n"));
    EXPECT_NE(std::string::npos, result.out.find("Meshes: 2\n"));
    EXPECT_NE(std::string::npos, result.out.find("Material groups: 2\n"));
    EXPECT_NE(std::string::npos,
              result.out.find("Materials: 2\n  0: stone\n  1: water \"river\"\n"));
    EXPECT_NE(std::string::npos, result.out.find("Triangles: 7\n"));
    // Three vertices for each of the 7 triangles, the shared mesh counted twice as well.
    EXPECT_NE(std::string::npos, result.out.find("Vertices: 21\n"));
    // The -4 comes from the mesh of object c, and so does the depth: its third triangle reaches 2
    // * 0.1f, which is 0.200000003 at nine digits. The largest x is 0 + 1, from the shared mesh.
    EXPECT_NE(std::string::npos, result.out.find("Bounds: min (-4, 0, 0) max (1, 1, 0.200000003)"));
}

TEST_F(OrvantPrepTest, InfoJsonHoldsTheSameFigures) {
    ToolRun result = runTool("info --json " + path);
    ASSERT_EQ(0, result.status) << result.out;
    std::string expected = "{\"file\": \"" + path +
                           "\", \"sceneType\": \"Octree\", \"objects\": 3, \"objectsByType\": "
                           "{\"SimpleObject\": 3}, \"meshes\": 2, \"groups\": 2, \"materials\": 2, "
                           "\"materialNames\": [\"stone\", \"water \\\"river\\\"\"], "
                           "\"triangles\": 7, \"vertices\": 21, \"bounds\": {\"min\": [-4, 0, 0], "
                           "\"max\": [1, 1, 0.200000003]}}\n";
    // Compares the complete output, standard error included, so a warning or an additional key
    // would fail it.
    EXPECT_EQ(expected, result.out);
}

TEST_F(OrvantPrepTest, UnreadableFileFailsNamingIt) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string cut = path + ".cut";
    // The temporary stream closes at the end of the statement, so the 40 bytes are in the file
    // before the tool opens it. The saved scene must be at least that long.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), 40);
    for (const std::string& file : {cut, path + ".missing"}) {
        ToolRun result = runTool("info " + file);
        EXPECT_NE(0, result.status) << file;
        EXPECT_NE(std::string::npos, result.out.find("cannot read scene file " + file))
            << result.out;
    }
    std::remove(cut.c_str());
    // Status 2 marks a wrong command line, here a missing file argument and an unknown command.
    EXPECT_EQ(2, runTool("info").status);
    EXPECT_EQ(2, runTool("frobnicate").status);
}

// A scene file another writer made, with fewer normals than positions: read, and said so.
TEST(OrvantPrepInfoTest, InfoNamesTheObjectsWhoseShortListsWerePadded) {
    const std::string file =
        ::testing::TempDir() + "orvantprep_short_lists_" + std::to_string(getpid()) + ".cbo";
    {
        zelvanor::scene::OctreeScene scene;
        zelvanor::geometry::Mesh* torn = mesh("torn", 1, 0, 0);
        // One normal for three positions leaves the list two short.
        torn->getVertexData()->setAttribute(1, {Vec3(0, 0, 1)});
        // Object and mesh names differ on purpose: the report must say wall, not torn, and must
        // leave out gate, whose mesh has no short list.
        add(scene, "wall", torn);
        add(scene, "gate", mesh("whole", 1, 0, 3));
        ASSERT_TRUE(zelvanor::CboLoader::save(&scene, file));
    }
    // The streams are kept apart to show that the list belongs to the report and the warning to
    // standard error.
    ToolRun text = orvantprep::testing::runToolApart("info " + file);
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_NE(std::string::npos, text.out.find("\nPadded attribute lists: 1\n  wall\n"))
        << text.out;
    EXPECT_NE(std::string::npos,
              text.err.find("orvant-prep: WARN: Object wall: attribute lists shorter than its 3 "
                            "positions padded with zero vectors: 1 (1)\n"))
        << text.err;
    ToolRun json = runTool("--quiet info --json " + file);
    // The key closes the object here, whereas the exact JSON expected for the fixture's scene has
    // no such key.
    EXPECT_NE(std::string::npos, json.out.find(", \"paddedObjects\": [\"wall\"]}\n")) << json.out;
    std::remove(file.c_str());
}

}  // namespace
