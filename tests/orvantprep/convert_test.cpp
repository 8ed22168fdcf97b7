/*
 * Runs the convert verb from one temporary folder to another and checks the closing count, the
 * messages and the exact list of files in the target. Results are read back with the info verb
 * where their content matters. Together the tests fix the rules for a whole folder: entries
 * succeed or fail one by one, a failure turns the exit status to 1, and an output name is used
 * once per run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prepscene_testing.h"

namespace {

using orvantprep::testing::contains;
using orvantprep::testing::jsonNumber;
using orvantprep::testing::quadNode;
using orvantprep::testing::quadScene;
using orvantprep::testing::runTool;
using orvantprep::testing::TempFolder;
using orvantprep::testing::ToolRun;

using Names = std::vector<std::string>;

TEST(ConvertVerbTest, WritesTheImportedSceneAndAnEmptySceneForOtherEntries) {
    TempFolder source, target;
    source.write("a.dae", quadScene(quadNode("wall", 0) + quadNode("gate", 3)));
    // An entry that is not a scene counts as converted and yields an empty scene, so the run
    // reports 2 converted.
    source.write("b.txt", "not a scene\n");

    ToolRun run = runTool("convert " + source.path + " " + target.path);
    ASSERT_EQ(0, run.status) << run.out;
    EXPECT_TRUE(contains(run.out, "Loading: " + source.file("a.dae"))) << run.out;
    // The newline in front ties the count to the start of a line, so a longer number such as 12
    // would not match.
    EXPECT_TRUE(contains(run.out, "\n2 converted, 0 failed\n")) << run.out;
    // No temporary file is left beside the results.
    EXPECT_EQ((Names{"a.cbo", "b.cbo"}), target.entries());

    ToolRun imported = runTool("info --json " + target.file("a.cbo"));
    ASSERT_EQ(0, imported.status) << imported.out;
    // The two nodes stay separate objects here, whereas the build verb gathers them into octree
    // nodes. Two quads of two triangles give the 4 below.
    EXPECT_EQ(2, jsonNumber(imported.out, "objects")) << imported.out;
    EXPECT_EQ(4, jsonNumber(imported.out, "triangles")) << imported.out;
    EXPECT_TRUE(contains(imported.out, "\"materialNames\": [\"Stone\"]")) << imported.out;

    ToolRun empty = runTool("info --json " + target.file("b.cbo"));
    ASSERT_EQ(0, empty.status) << empty.out;
    EXPECT_TRUE(contains(empty.out, "\"sceneType\": \"Octree\", \"objects\": 0,")) << empty.out;
}

// One bad entry fails the run but does not stop the others, and writes nothing of its own.
TEST(ConvertVerbTest, AFailedEntryIsNamedAndTheRestAreStillWritten) {
    TempFolder source, target;
    source.write("a.dae", quadScene(quadNode("wall", 0)));
    // This document is well formed but its node has no geometry, so the import fails for want of
    // objects. The next entry fails earlier, as unreadable scene data.
    source.write("broken.dae", quadScene("<node name=\"empty\"/>"));
    source.write("c.cbo", "garbage");

    ToolRun run = runTool("convert " + source.path + " " + target.path);
    EXPECT_EQ(1, run.status) << run.out;
    EXPECT_TRUE(contains(run.out, source.file("broken.dae") + ": import failed")) << run.out;
    EXPECT_TRUE(contains(run.out, source.file("c.cbo") + ": not a valid scene file")) << run.out;
    EXPECT_TRUE(contains(run.out, "\n1 converted, 2 failed\n")) << run.out;
    // Neither failed entry may leave a file, not even an empty one, since that would look like a
    // converted scene.
    EXPECT_EQ((Names{"a.cbo"}), target.entries());
}

// a.cbo and a.dae both map to a.cbo: the second must not silently replace the first.
TEST(ConvertVerbTest, TwoEntriesWithTheSameOutputNameDoNotOverwriteEachOther) {
    TempFolder source, target, first;
    source.write("a.dae", quadScene(quadNode("wall", 0)));
    // A separate run into a third folder produces a real scene file. The a.cbo placed in the
    // source must be readable, or the run would fail for that reason instead of the name clash.
    ASSERT_EQ(0, runTool("convert " + source.path + " " + first.path).status);
    source.write("a.cbo", "");
    // The line above has already created a.cbo, and without overwrite_existing copy_file reports
    // an existing target as an error.
    std::filesystem::copy_file(first.file("a.cbo"), source.file("a.cbo"),
                               std::filesystem::copy_options::overwrite_existing);

    ToolRun run = runTool("convert " + source.path + " " + target.path);
    EXPECT_EQ(1, run.status) << run.out;
    // The message names a.dae, so a.cbo has taken the output name first and the later entry is the
    // one refused.
    EXPECT_TRUE(
        contains(run.out, source.file("a.dae") + ": would overwrite " + target.file("a.cbo")))
        << run.out;
    EXPECT_EQ((Names{"a.cbo"}), target.entries());
}

TEST(ConvertVerbTest, MissingFoldersAndWrongArgumentsAreRefused) {
    TempFolder folder;
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string missing = folder.file("missing");
    const std::string file = folder.write("plain.txt", "x");
    // The cases are a missing source, a missing target, a target that is a plain file, and a
    // single argument. Folder problems end with 1 and a wrong argument count with 2.
    for (const Case& c : std::vector<Case>{
             {missing + " " + folder.path, 1, "source folder " + missing + ": no such folder"},
             {folder.path + " " + missing, 1, "target folder " + missing + ": no such folder"},
             {folder.path + " " + file, 1, "target folder " + file + ": is not a folder"},
             {folder.path, 2, "usage: orvant-prep convert SRC_DIR DST_DIR"},
         }) {
        ToolRun run = runTool("convert " + c.arguments);
        EXPECT_EQ(c.status, run.status) << c.arguments << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, c.message)) << run.out;
    }
}

}  // namespace
