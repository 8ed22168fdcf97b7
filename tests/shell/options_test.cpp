/*
 * Checks the command line parser and the usage text. Parsing fills an options object and returns
 * true, or returns false and leaves a reason in the error string. Options that can also come from
 * the saved settings hold -1 until they are given, so that an explicit "off" can be told from
 * silence.
 */
#include "options.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace orvant {
namespace {

TEST(OptionsTest, NoArgumentsKeepTheDefaultStart) {
    Options options;
    std::string error;
    // An empty command line is valid, and the empty strings stand for "not given".
    ASSERT_TRUE(parseOptions({}, options, error));
    EXPECT_TRUE(options.dataFolder.empty());
    EXPECT_TRUE(options.logFile.empty());
    EXPECT_TRUE(options.screenshot.empty());
}

TEST(OptionsTest, EveryOptionTakesItsValue) {
    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions({"--data", "/town", "--log", "run.log", "--trace-camera",
                              "--screenshot", "view.png", "--frames", "12"},
                             options, error))
        << error;
    EXPECT_EQ(options.dataFolder, "/town");
    EXPECT_EQ(options.logFile, "run.log");
    EXPECT_EQ(options.screenshot, "view.png");
    // The text "12" has to arrive as a number.
    EXPECT_EQ(options.frames, 12);
    EXPECT_TRUE(options.traceCamera);
}

TEST(OptionsTest, HelpIsAskedForByEitherSpellingWhateverElseIsGiven) {
    for (const char* spelling : {"--help", "-h"}) {
        Options options;
        std::string error;
        // Asking for help is a success for the parser, so a caller has to look at the help flag as
        // well as the return value.
        ASSERT_TRUE(parseOptions({"--stereo", spelling}, options, error)) << error;
        EXPECT_TRUE(options.help) << spelling;
    }
}

// The name becomes part of the test's name, so it has to be unique in the list and made of
// letters, digits or underscores.
struct BadOptions {
    const char* name;
    std::vector<std::string> arguments;
};

class BadOptionsTest : public ::testing::TestWithParam<BadOptions> {};

TEST_P(BadOptionsTest, AreRefusedWithAReason) {
    Options options;
    std::string error;
    EXPECT_FALSE(parseOptions(GetParam().arguments, options, error));
    // The reason must be filled in on failure, or the user would see a refusal without an
    // explanation.
    EXPECT_FALSE(error.empty());
}

// The cases with a bad frame count also give a screenshot, since --frames without one is refused
// for that alone and would hide the check on the number. 99999999999 does not fit in a 32-bit int,
// so it must be refused and not wrapped round.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadOptionsTest,
    ::testing::Values(BadOptions{"UnknownOption", {"--fullscreen"}},
                      BadOptions{"BareWord", {"town"}}, BadOptions{"DataWithoutFolder", {"--data"}},
                      BadOptions{"ZeroFrames", {"--screenshot", "a.png", "--frames", "0"}},
                      BadOptions{"FramesNotANumber", {"--screenshot", "a.png", "--frames", "x2"}},
                      BadOptions{"FramesTooMany",
                                 {"--screenshot", "a.png", "--frames", "99999999999"}},
                      BadOptions{"FramesWithoutScreenshot", {"--frames", "3"}},
                      BadOptions{"ThreeSamples", {"--multisample", "3"}},
                      BadOptions{"NegativeSamples", {"--multisample", "-4"}},
                      BadOptions{"ShadowsMaybe", {"--shadows", "maybe"}},
                      BadOptions{"ShadowsWithoutValue", {"--shadows"}}),
    orvant::test::CaseName());

TEST(OptionsTest, MultisamplingFollowsTheSettingsUnlessGiven) {
    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions({}, options, error));
    EXPECT_EQ(options.multisamples, -1);
    ASSERT_TRUE(parseOptions({"--multisample", "0"}, options, error)) << error;
    // 0 is a choice of its own, multisampling off, and must not be taken for "not given".
    EXPECT_EQ(options.multisamples, 0);
}

TEST(OptionsTest, ShadowsFollowTheSettingsUnlessGiven) {
    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions({}, options, error));
    EXPECT_EQ(options.shadows, -1);
    // The same object is parsed into again, so each call has to overwrite the value left by the
    // one before.
    ASSERT_TRUE(parseOptions({"--shadows", "off"}, options, error)) << error;
    EXPECT_EQ(options.shadows, 0);
    ASSERT_TRUE(parseOptions({"--shadows", "on"}, options, error)) << error;
    EXPECT_EQ(options.shadows, 1);
}

TEST(OptionsTest, UsageNamesEveryOption) {
    // A new option needs an entry in this list too, as the test cannot find it by itself.
    std::string usage = usageText("orvant-xiv");
    for (const char* option :
         {"--data", "--log", "--trace-camera", "--screenshot", "--frames", "--viewpoint",
          "--stereo", "--under-water", "--tour-check", "--multisample", "--shadows", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace orvant
