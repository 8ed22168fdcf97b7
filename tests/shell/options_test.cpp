#include "options.h"

#include <gtest/gtest.h>

namespace orvant {
namespace {

TEST(OptionsTest, NoArgumentsKeepTheDefaultStart) {
    Options options;
    std::string error;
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
    EXPECT_EQ(options.frames, 12);
    EXPECT_TRUE(options.traceCamera);
}

class BadOptionsTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadOptionsTest, AreRefusedWithAReason) {
    Options options;
    std::string error;
    EXPECT_FALSE(parseOptions(GetParam(), options, error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadOptionsTest,
    ::testing::Values(std::vector<std::string>{"--fullscreen"}, std::vector<std::string>{"town"},
                      std::vector<std::string>{"--data"},
                      std::vector<std::string>{"--screenshot", "a.png", "--frames", "0"},
                      std::vector<std::string>{"--screenshot", "a.png", "--frames", "x2"},
                      std::vector<std::string>{"--screenshot", "a.png", "--frames", "99999999999"},
                      std::vector<std::string>{"--frames", "3"}));

TEST(OptionsTest, UsageNamesEveryOption) {
    std::string usage = usageText("orvant-xiv");
    for (const char* option : {"--data", "--log", "--trace-camera", "--screenshot", "--frames"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace orvant
