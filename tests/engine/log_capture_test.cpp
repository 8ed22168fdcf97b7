/*
 * Checks that a log capture records messages sent through the shared logger whatever threshold was
 * set before, finds them by level and text, and restores that threshold when it goes out of scope.
 * A separate test shows that two captures alive together keep their own contents.
 */
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include "engine/logger.h"
#include "support/case_name.h"

namespace {

using orvant::test::LogCapture;
using zelvanor::Logger;

struct Threshold {
    const char* name;
    int level;
};

class LogCaptureTest : public ::testing::TestWithParam<Threshold> {
protected:
    // The logger is one shared instance, so the level set by the test would otherwise stay in
    // force for later tests in this process.
    void TearDown() override { Logger::instance().setThreshold(zelvanor::LOG_CRITICAL); }
};

// Whatever threshold a test left behind, the capture sees every level and then puts that
// threshold back, so one test's capture cannot change what the next test logs.
TEST_P(LogCaptureTest, SeesEveryLevelAndGivesTheThresholdBack) {
    Logger::instance().setThreshold(GetParam().level);
    {
        // The inner block ends the capture's life before the threshold is read again below;
        // leaving it is what puts the old level back.
        LogCapture log;
        ZV_LOG(zelvanor::LOG_CONFIG, "config %d", 1);
        ZV_LOG(zelvanor::LOG_WARN, "careful");
        ZV_LOG(zelvanor::LOG_CRITICAL, "broken");
        EXPECT_TRUE(log.has("CONFIG", "config 1")) << log.text();
        EXPECT_TRUE(log.has("WARN", "careful")) << log.text();
        EXPECT_TRUE(log.has("CRITICAL", "broken")) << log.text();
        EXPECT_FALSE(log.has("ERROR", "careful")) << "the level must start the line";
        EXPECT_FALSE(log.has("WARN", "broken"));
        EXPECT_TRUE(log.contains("careful"));
        EXPECT_FALSE(log.contains("never logged"));
    }
    EXPECT_EQ(GetParam().level, Logger::instance().getThreshold());
}

INSTANTIATE_TEST_SUITE_P(Thresholds, LogCaptureTest,
                         ::testing::Values(Threshold{"None", zelvanor::LOG_NONE},
                                           Threshold{"Info", zelvanor::LOG_INFO},
                                           Threshold{"Critical", zelvanor::LOG_CRITICAL}),
                         orvant::test::CaseName());

TEST(LogCaptureStartTest, StartsEmptyAndEachCaptureHasItsOwnFile) {
    LogCapture first;
    EXPECT_EQ("", first.text());
    ZV_LOG(zelvanor::LOG_ERROR, "only in the first");
    LogCapture second;
    EXPECT_EQ("", second.text()) << "a later capture starts from a file of its own";
    // The line logged before the second capture began must still be found in the first.
    EXPECT_TRUE(first.contains("only in the first"));
}

}  // namespace
