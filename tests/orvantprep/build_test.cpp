/*
 * Runs the build verb as a command and checks its exit status, its printed text and the files it
 * leaves in a temporary folder. Successful builds are read back with the info verb, whose JSON
 * gives the triangle and material counts. Failed runs must also leave the folder as it was,
 * including an output from an earlier build. The last test skips the command line: it fills a
 * scene in memory, removes the objects the octree cannot take and then builds the rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "geometry/mesh.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "prepscene.h"
#include "prepscene_testing.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"

namespace {

using orvantprep::testing::contains;
using orvantprep::testing::jsonNumber;
using orvantprep::testing::quadNode;
using orvantprep::testing::quadScene;
using orvantprep::testing::runTool;
using orvantprep::testing::TempFolder;
using orvantprep::testing::ToolRun;
using zelvanor::math::Vec3;

using Names = std::vector<std::string>;

// Reads in binary so that the bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error, so a caller that needs the file to exist must check for that.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BuildVerbTest, TheBuiltFileHoldsEveryTriangleOfTheDocumentInOctreeNodes) {
    TempFolder folder;
    // Three instances of a two-triangle quad, one geometry shared by all: 6 triangles.
    std::string document = folder.write(
        "town.dae", quadScene(quadNode("wall", 0) + quadNode("gate", 3) + quadNode("tower", -5)));
    std::string output = folder.file("town.cbo");

    ToolRun run = runTool("build " + document + " -o " + output);
    ASSERT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(contains(run.out, "Loading: " + document)) << run.out;
    EXPECT_TRUE(contains(run.out, "Built " + output +
                                      ": 3 objects from 1 inputs, 1 octree nodes, "
                                      "6 triangles, 0 kept out of the octree\n"))
        << run.out;

    // The counts are read back from the written file, so they test what was stored and not just
    // what the build printed.
    ToolRun info = runTool("info --json " + output);
    ASSERT_EQ(0, info.status) << info.out;
    EXPECT_EQ(6, jsonNumber(info.out, "triangles")) << info.out;
    EXPECT_TRUE(contains(info.out, "\"objectsByType\": {\"OctreeNode\": 1}")) << info.out;
    // The bounds follow from the offsets of the one-unit-wide quads: tower starts at x = -5, and
    // gate starts at 3 and reaches 4.
    EXPECT_TRUE(contains(info.out, "\"min\": [-5, 0, 0], \"max\": [4, 1, 0]")) << info.out;
    // Besides the input, the folder may hold nothing but the output, which shows that no temporary
    // file was left.
    EXPECT_EQ((Names{"town.cbo", "town.dae"}), folder.entries());
}

// A prepared file is an input like a document: its nodes are read as objects and built again.
TEST(BuildVerbTest, SceneFilesAndDocumentsBuildIntoOneScene) {
    TempFolder folder;
    std::string first = folder.write("first.dae", quadScene(quadNode("wall", 0)));
    std::string second = folder.write("second.dae", quadScene(quadNode("gate", 5)));
    ASSERT_EQ(0, runTool("build " + first + " -o " + folder.file("first.cbo")).status);

    ToolRun run = runTool("build " + folder.file("first.cbo") + " " + second + " -o " +
                          folder.file("both.cbo"));
    ASSERT_EQ(0, run.status) << run.out;
    ToolRun info = runTool("info --json " + folder.file("both.cbo"));
    // Two triangles come from first.cbo and two from second.dae. Both inputs use the same
    // material, which must appear once in the result and not once per input.
    EXPECT_EQ(4, jsonNumber(info.out, "triangles")) << info.out;
    EXPECT_EQ(1, jsonNumber(info.out, "materials")) << info.out;
}

// Windows tools write names in upper case; the kind follows the extension in any case.
TEST(BuildVerbTest, ExtensionsAreRecognisedInAnyLetterCase) {
    TempFolder folder;
    std::string document = folder.write("TOWN.DAE", quadScene(quadNode("wall", 0)));
    // The upper-case name is tried in both roles: PART.CBO is written here as an output and read
    // below as an input.
    ASSERT_EQ(0, runTool("build " + document + " -o " + folder.file("PART.CBO")).status);
    std::string other = folder.write("Gate.Dae", quadScene(quadNode("gate", 5)));

    ToolRun run = runTool("build " + folder.file("PART.CBO") + " " + other + " -o " +
                          folder.file("both.cbo"));
    ASSERT_EQ(0, run.status) << run.out;
    ToolRun info = runTool("info --json " + folder.file("both.cbo"));
    EXPECT_EQ(4, jsonNumber(info.out, "triangles")) << info.out;
}

// Whatever goes wrong, the output keeps what it held before and no temporary file stays behind.
TEST(BuildVerbTest, AFailedInputLeavesNoOutputAndNamesTheFile) {
    TempFolder folder;
    std::string good = folder.write("good.dae", quadScene(quadNode("wall", 0)));
    struct Case {
        std::string input;
        std::string message;
    };
    // Each case fails at a different stage: no objects in a readable document, a parse failure, a
    // truncated scene file, an unknown extension and a missing file. The explicit length of 7 for
    // short.cbo keeps its NUL bytes, since a string built from the bare literal would stop at the
    // first one.
    const std::vector<Case> cases = {
        {folder.write("empty.dae", quadScene("<node name=\"nothing\"/>")),
         "empty.dae: import failed: No objects were loaded into world"},
        {folder.write("broken.dae", "<COLLADA><unclosed>"), "broken.dae: import failed"},
        {folder.write("short.cbo", std::string("\6\0\0\0Oct", 7)),
         "short.cbo: not a valid scene file"},
        {folder.write("notes.txt", "x"),
         "notes.txt: not a COLLADA (.dae) or glTF (.gltf, .glb) document or scene file (.cbo)"},
        {folder.file("missing.dae"), "missing.dae: no such file"},
    };
    for (const Case& c : cases) {
        for (bool existing : {false, true}) {
            std::string output = folder.file("out.cbo");
            // The folder is shared by all the cases, so the output of the previous round is
            // cleared first. Removing a file that does not exist is no error here.
            std::filesystem::remove(output);
            if (existing) folder.write("out.cbo", "previous build");
            // Taken after the old output is in place, so the later comparison catches a file that
            // was added as well as one that was lost.
            Names before = folder.entries();

            // The good input comes first, so the run must fail as a whole even though one of its
            // inputs could be built.
            ToolRun run = runTool("build " + good + " " + c.input + " -o " + output);
            EXPECT_EQ(1, run.status) << c.input << "\n" << run.out;
            EXPECT_TRUE(contains(run.out, c.message)) << run.out;
            EXPECT_TRUE(contains(run.out, "nothing written to " + output)) << run.out;
            EXPECT_EQ(before, folder.entries()) << c.input;
            if (existing) {
                EXPECT_EQ("previous build", readAll(output));
            }
        }
    }
}

TEST(BuildVerbTest, AnUnwritableOutputIsNamedInTheError) {
    TempFolder folder;
    std::string input = folder.write("town.dae", quadScene(quadNode("wall", 0)));
    // The first path lies in folders that do not exist, and the second names an existing folder.
    // Both must give the same kind of message and leave the input as the sole entry.
    for (const std::string& output :
         {folder.file("no/such/folder/town.cbo"), folder.path /* a folder, not a file */}) {
        ToolRun run = runTool("build " + input + " -o " + output);
        EXPECT_EQ(1, run.status) << run.out;
        EXPECT_TRUE(contains(run.out, "orvant-prep: " + output + ": cannot be")) << run.out;
    }
    EXPECT_EQ((Names{"town.dae"}), folder.entries());
}

// A write cut short (here by a file-size limit of 512 bytes) must not replace the old file with
// the part that was written.
TEST(BuildVerbTest, AWriteCutShortKeepsThePreviousFile) {
    TempFolder folder;
    std::string input =
        folder.write("town.dae", quadScene(quadNode("wall", 0) + quadNode("gate", 3)));
    std::string output = folder.write("town.cbo", "previous build");

    // The shell prefix sets the limit for the tool it starts. Exceeding a file-size limit normally
    // kills the process with SIGXFSZ; with that signal ignored, the write fails with an error
    // instead, and the tool can report it and exit with status 1. The scene must come out larger
    // than the limit for this to happen.
    ToolRun run = runTool("build " + input + " -o " + output, "ulimit -f 1; trap '' XFSZ; ");
    EXPECT_EQ(1, run.status) << run.out;
    EXPECT_TRUE(contains(run.out, "orvant-prep: " + output + ": writing the scene failed"))
        << run.out;
    EXPECT_EQ("previous build", readAll(output));
    EXPECT_EQ((Names{"town.cbo", "town.dae"}), folder.entries());
}

// The octree's mesh names are drawn from the clock: SOURCE_DATE_EPOCH stands in for it, so a
// build of the same inputs writes the same bytes.
TEST(BuildVerbTest, TheSameSourceDateEpochWritesTheSameBytes) {
    TempFolder folder;
    std::string document = folder.write("town.dae", quadScene(quadNode("wall", 0)));
    // The epoch goes in front of the command as an environment assignment, hence the trailing
    // space. The check is an EXPECT because a gtest ASSERT returns without a value, which does not
    // compile in a lambda that returns a string.
    const auto build = [&](const std::string& epoch, const std::string& name) {
        EXPECT_EQ(0, runTool("build " + document + " -o " + folder.file(name),
                             "SOURCE_DATE_EPOCH=" + epoch + " ")
                         .status);
        return readAll(folder.file(name));
    };
    const std::string first = build("1700000000", "first.cbo");
    // Two unreadable files would both read as empty and compare equal, so the first result must
    // hold something.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, build("1700000000", "again.cbo"));
    // One second later must change the bytes, which proves that the variable is really used and
    // that the equality above is not trivial.
    EXPECT_NE(first, build("1700000001", "later.cbo"));
}

// Status 2 marks a usage error, as against 1 for a build that failed. The cases cover a missing
// input, a missing output, -o without a value, an unknown option and -o given twice. None of the
// named files exists, so the arguments must be rejected before any input is opened.
TEST(BuildVerbTest, WrongArgumentsPrintTheUsage) {
    for (const char* arguments : {"build", "build a.dae", "build -o out.cbo", "build a.dae -o",
                                  "build a.dae -x -o o.cbo", "build a.dae -o one.cbo -o two.cbo"}) {
        ToolRun run = runTool(arguments);
        EXPECT_EQ(2, run.status) << arguments;
        EXPECT_TRUE(contains(run.out, "usage: orvant-prep build INPUT... -o OUT.cbo")) << run.out;
    }
}

// Builds a mesh with one material group from the given arrays without checking that they agree, so
// a test can pass an index past the last vertex or fewer normals than positions.
zelvanor::geometry::Mesh* triangleMesh(std::vector<Vec3> positions, std::vector<Vec3> normals,
                                       zelvanor::render::IndexList indices) {
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->setName("m" + std::to_string(positions.size()) + "_" + std::to_string(indices.size()));
    mesh->getVertexData()->setAttribute(zelvanor::render::ATTRIBUTE_POSITION, positions);
    mesh->getVertexData()->setAttribute(zelvanor::render::ATTRIBUTE_NORMAL, normals);
    zelvanor::materials::MaterialGroup group;
    group.setMaterialName("stone");
    group.setIndices(indices);
    mesh->addMaterialGroup(&group);
    return mesh;
}

// Adds a named object with a default transform to the scene. A null renderable is allowed and
// gives an object without a mesh.
void addObject(zelvanor::scene::OctreeScene& scene, const std::string& name,
               zelvanor::render::IRenderable* renderable) {
    auto* object = new zelvanor::scene::SceneObject();
    object->setName(name);
    object->setTransform(new zelvanor::math::SimpleTransform());
    object->setRenderable(renderable);
    scene.add(object);
}

// Geometry the octree would fail on half-way is held back, named, and the rest still builds.
TEST(BuildKeepOutTest, ObjectsTheOctreeCannotPlaceAreNamedAndLeftOut) {
    const std::vector<Vec3> corners = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    const std::vector<Vec3> up(3, Vec3(0, 0, 1));
    zelvanor::scene::OctreeScene scene;
    zelvanor::materials::Material stone;
    stone.setName("stone");
    scene.addMaterial(stone);
    // One valid object is followed by three that each break a single rule: no mesh, index 3 where
    // the last vertex is 2, and one normal for three positions.
    addObject(scene, "good", triangleMesh(corners, up, {0, 1, 2}));
    addObject(scene, "marker", nullptr);
    addObject(scene, "past the end", triangleMesh(corners, up, {0, 1, 3}));
    addObject(scene, "short normals", triangleMesh(corners, {Vec3(0, 0, 1)}, {0, 1, 2}));

    // This has to run before build(), which then sees just the objects that remain. The names are
    // expected in the order in which the objects were added, and the reasons below are matched by
    // that position.
    std::vector<orvantprep::KeptOut> keptOut = orvantprep::keepOutUnplaceable(scene);
    Names names;
    for (const orvantprep::KeptOut& object : keptOut) names.push_back(object.name);
    EXPECT_EQ((Names{"marker", "past the end", "short normals"}), names);
    EXPECT_EQ("it has no mesh", keptOut[0].reason);
    EXPECT_TRUE(contains(keptOut[1].reason, "uses vertex 3 of a mesh with 3 vertices"))
        << keptOut[1].reason;
    EXPECT_TRUE(contains(keptOut[2].reason, "vertex attribute 1 has 1 elements"))
        << keptOut[2].reason;

    ASSERT_TRUE(scene.build());
    // Three indices make a triangle, so the good object's 3 indices count as 1. A higher total
    // would mean that a held-back object still reached the octree. Nodes without a renderable have
    // no groups to count and are skipped.
    long long triangles = 0;
    for (auto* node : *scene.getAllObjects()) {
        if (!node->getRenderable()) continue;
        for (auto* group : node->getRenderable()->getMaterialGroups(-1)) {
            triangles += group->getIndexData()->getIndexCount() / 3;
        }
    }
    EXPECT_EQ(1, triangles);
}

}  // namespace
