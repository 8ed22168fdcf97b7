/*
 * Checks how loading results become lines for the user, and the path rules that decide which files
 * belong to a town and how they are named. Problems are reported one by one to a collector, which
 * keeps their order and also tracks whether any file was loaded.
 */
#include "loadproblems.h"

#include <gtest/gtest.h>

#include "loadreasons.h"

namespace orvant {
namespace {

TEST(LoadProblemsTest, EachProblemIsOneLineInTheOrderMet) {
    LoadProblems problems;
    problems.fileLoaded();
    problems.fileRefused("houses.cbo", "the file ends at byte 120, inside an object");
    // Four names are given but the line lists three and then "...", while its count stays at four.
    problems.texturesMissing({"texturas/a.jpg", "texturas/b.jpg", "texturas/c.jpg", "d.png"});
    EXPECT_EQ(problems.lines(),
              (std::vector<std::string>{
                  "Not loaded: houses.cbo: the file ends at byte 120, inside an object",
                  "4 textures missing: texturas/a.jpg, texturas/b.jpg, texturas/c.jpg, ..."}));
    // One loaded file is enough, even though another was refused.
    EXPECT_FALSE(problems.nothingLoaded());
}

TEST(LoadProblemsTest, AMissingFolderOrOnlyRefusedFilesLoadNothing) {
    LoadProblems missing;
    missing.folderMissing("/nonexistent");
    EXPECT_EQ(missing.lines(), std::vector<std::string>{"Data folder not found: /nonexistent"});
    EXPECT_TRUE(missing.nothingLoaded());

    LoadProblems refused;
    refused.fileRefused("a.dae", "not a COLLADA document");
    EXPECT_TRUE(refused.nothingLoaded());
}

TEST(LoadProblemsTest, AllWellIsNoLinesAndOneMissingTextureIsSingular) {
    LoadProblems problems;
    problems.fileLoaded();
    // An empty list must add no line, not "0 textures missing".
    problems.texturesMissing({});
    EXPECT_TRUE(problems.empty());
    problems.texturesMissing({"wall.png"});
    EXPECT_EQ(problems.lines(), std::vector<std::string>{"1 texture missing: wall.png"});
}

TEST(LoadReasonsTest, TownFilesAreSceneFilesAndDocumentsOnly) {
    EXPECT_TRUE(isTownFile("/t/a.cbo"));
    EXPECT_TRUE(isTownFile("/t/a.dae"));
    EXPECT_TRUE(isTownFile("/t/a.glb"));
    EXPECT_FALSE(isTownFile("/t/notes.txt"));
    EXPECT_FALSE(isTownFile("/t/a.3ds"));
}

TEST(LoadReasonsTest, ShownNamesAreRelativeToTheDataFolder) {
    EXPECT_EQ(shownName("/t/secxiv/sub/c.cbo", "/t/secxiv"), "sub/c.cbo");
    // A slash at the end of the folder makes no difference to the result.
    EXPECT_EQ(shownName("/t/secxiv/c.cbo", "/t/secxiv/"), "c.cbo");
    // A path outside the data folder has no relative form, so the bare file name is shown.
    EXPECT_EQ(shownName("/elsewhere/c.cbo", "/t/secxiv"), "c.cbo");
}

}  // namespace
}  // namespace orvant
