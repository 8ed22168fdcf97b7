/*
 * Checks which engine messages reach the user at each verbosity and on which stream. One document
 * that imports with a warning is built with no flag, with --quiet and with --verbose; two further
 * tests cover a failure under --quiet and the refusal of both flags at once. Tests about streams
 * use runToolApart, which keeps standard output and standard error separate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prepscene_testing.h"

namespace {

using orvantprep::testing::contains;
using orvantprep::testing::quadNode;
using orvantprep::testing::quadScene;
using orvantprep::testing::runTool;
using orvantprep::testing::runToolApart;
using orvantprep::testing::TempFolder;
using orvantprep::testing::ToolRun;

// A document whose material names an image the document does not hold: a WARN.
std::string documentWithTextureFaults() {
    return quadScene(quadNode("wall", 0), "<texture texture=\"nowhere\" texcoord=\"uv\"/>");
}

// The name becomes the suffix of the generated test, so it may hold only letters and digits. The
// flags go before the verb on the command line.
struct VerbosityCase {
    std::string name;
    std::string flags;
    bool warnShown;
    bool infoShown;
};

class EngineMessagesTest : public ::testing::TestWithParam<VerbosityCase> {};

TEST_P(EngineMessagesTest, EngineLinesReachStandardErrorByLevel) {
    TempFolder folder;
    const std::string input = folder.write("faulty.dae", documentWithTextureFaults());
    ToolRun run =
        runToolApart(GetParam().flags + " build " + input + " -o " + folder.file("out.cbo"));
    // A missing texture image is a warning and does not fail the build, at whichever verbosity.
    ASSERT_EQ(0, run.status) << run.out << run.err;
    // Comparing with the expected flag checks both directions: the line must appear when it should
    // and be absent when it should not.
    EXPECT_EQ(GetParam().warnShown,
              contains(run.err, "orvant-prep: WARN: No image file for texture nowhere\n"))
        << run.err;
    EXPECT_EQ(GetParam().infoShown, contains(run.err, "orvant-prep: INFO: ")) << run.err;
    EXPECT_FALSE(contains(run.out, "orvant-prep: WARN")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Flags, EngineMessagesTest,
                         ::testing::Values(VerbosityCase{"Default", "", true, false},
                                           VerbosityCase{"Quiet", "--quiet", false, false},
                                           VerbosityCase{"Verbose", "--verbose", true, true}),
                         [](const auto& info) { return info.param.name; });

TEST(EngineMessagesTest, AFailureShowsEvenWhenQuiet) {
    TempFolder folder;
    // The explicit length of 11 keeps the embedded zero bytes; the file then stops before the
    // scene is complete.
    const std::string scene = folder.write("broken.cbo", std::string("\x06\0\0\0Octree\0", 11));
    ToolRun run = runToolApart("--quiet info " + scene);
    EXPECT_EQ(1, run.status) << run.out << run.err;
    EXPECT_TRUE(
        contains(run.err, "orvant-prep: cannot read scene file " + scene + ": the file ends"))
        << run.err;
}

TEST(EngineMessagesTest, QuietAndVerboseTogetherAreRefused) {
    ToolRun run = runTool("--quiet --verbose info x.cbo");
    // Status 2 shows that the flags are rejected as wrong usage; x.cbo is never created, and
    // failing to read it would end with 1.
    EXPECT_EQ(2, run.status) << run.out;
    EXPECT_TRUE(contains(run.out, "--quiet and --verbose exclude each other")) << run.out;
}

}  // namespace
