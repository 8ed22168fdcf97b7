/*
 * Checks the line layout, level filtering, outputs and listeners of the shared logger. A message
 * must first pass the logger's threshold, then the level of each output; listeners are added
 * without a level of their own. Tests read the log file back while its output is still registered,
 * so a line must have reached the file when log returns.
 */
#include "engine/logger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using zelvanor::Logger;

// A file that cannot be opened gives an empty string, so an empty result does not tell a missing
// file from an empty one.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id keep the path distinct, so test processes running side by side
        // do not write to each other's log.
        path = ::testing::TempDir() + "logger_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
               std::to_string(getpid()) + ".log";
        std::remove(path.c_str());
        // Outputs and threshold outlive a test because the logger is a single instance, hence the
        // same reset before and after.
        Logger::instance().clearOutputs();
        Logger::instance().setThreshold(5);
    }
    void TearDown() override {
        Logger::instance().clearOutputs();
        Logger::instance().setThreshold(5);
        std::remove(path.c_str());
    }
    std::string path;
};

// Builds a time on 7 March 2024 in the local zone: tm_mon counts from 0, and a tm_isdst of -1 lets
// mktime work out daylight saving.
long long localMillis(int hour, int minute, int second, int ms) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t)) * 1000 + ms;
}

TEST_F(LoggerTest, LineLayoutWithUnpaddedMilliseconds) {
    struct Case {
        int ms;
        const char* time;
    } cases[] = {{5, "(07/03/2024 09:04:03.5)"},
                 {50, "(07/03/2024 09:04:03.50)"},
                 {500, "(07/03/2024 09:04:03.500)"}};
    for (const Case& c : cases) {
        std::string line =
            Logger::formatLine(2, "cboloader.cpp", 147, "Loading town", localMillis(9, 4, 3, c.ms));
        EXPECT_EQ(std::string("[INFO]") + c.time + "[cboloader.cpp](147):Loading town\n", line);
    }
}

TEST_F(LoggerTest, LevelOutsideTableIsClamped) {
    // A position of 0 means the line begins with the name: -3 is taken as the lowest entry and 99
    // as the highest.
    EXPECT_EQ(0u, Logger::formatLine(-3, "a", 1, "m", 0).find("[NONE]"));
    EXPECT_EQ(0u, Logger::formatLine(99, "a", 1, "m", 0).find("[ALL]"));
}

TEST_F(LoggerTest, DefaultThresholdDropsAllButPassesOneToFive) {
    // The output takes levels up to 6, so it is the threshold of 5 that drops the [ALL] line.
    Logger::instance().addOutput(6, path);
    for (int level = 1; level <= 6; ++level) Logger::instance().log(level, "f", level, "m");
    std::string text = readFile(path);
    for (const char* name : {"[CONFIG]", "[INFO]", "[WARN]", "[ERROR]", "[CRITICAL]"})
        EXPECT_NE(std::string::npos, text.find(name)) << name;
    EXPECT_EQ(std::string::npos, text.find("[ALL]"));
}

TEST_F(LoggerTest, ThresholdZeroPassesNothing) {
    Logger::instance().setThreshold(0);
    Logger::instance().addOutput(6, path);
    Logger::instance().log(1, "f", 1, "m");
    EXPECT_EQ("", readFile(path));
}

// An output takes the messages whose level is at most its own.
TEST_F(LoggerTest, OutputLevelFiltersLines) {
    Logger::instance().addOutput(3, path);
    Logger::instance().log(2, "f", 1, "info");
    Logger::instance().log(3, "f", 2, "warn");
    Logger::instance().log(4, "f", 3, "error");
    std::string text = readFile(path);
    EXPECT_NE(std::string::npos, text.find(":info\n"));
    EXPECT_NE(std::string::npos, text.find(":warn\n"));
    EXPECT_EQ(std::string::npos, text.find(":error\n"));
}

TEST_F(LoggerTest, TwoOutputsOnOneFileGetTheLineTwice) {
    Logger::instance().addOutput(6, path);
    Logger::instance().addOutput(6, path);
    Logger::instance().log(4, "f", 1, "twice");
    std::string text = readFile(path);
    // First and last match differ only when the text occurs at least twice; with no match both are
    // npos and the check fails.
    EXPECT_NE(text.find("twice"), text.rfind("twice"));
}

TEST_F(LoggerTest, UnopenableFileIsSkipped) {
    Logger::instance().addOutput(6, "/nonexistent-dir/x.log");
    Logger::instance().addOutput(6, path);
    Logger::instance().log(4, "f", 1, "still");
    EXPECT_NE(std::string::npos, readFile(path).find("still"));
}

TEST(FormatMessageTest, FormatsLikePrintf) {
    EXPECT_EQ("Cannot open file: a.cbo (3)",
              zelvanor::formatMessage("Cannot open file: %s (%d)", "a.cbo", 3));
}

// Listeners hear what passes the threshold, with the bare message, until they are removed.
TEST_F(LoggerTest, ListenersHearMessagesPastTheThresholdUntilRemoved) {
    std::vector<std::pair<int, std::string>> heard;
    int handle = Logger::instance().addListener(
        [&heard](int level, const std::string& message) { heard.emplace_back(level, message); });
    ZV_LOG(zelvanor::LOG_WARN, "texture %s", "a.png");
    Logger::instance().setThreshold(zelvanor::LOG_NONE);
    ZV_LOG(zelvanor::LOG_ERROR, "with logging off");
    Logger::instance().setThreshold(5);
    // The listener holds a reference to the local vector, so it must be removed before the test
    // returns.
    Logger::instance().removeListener(handle);
    ZV_LOG(zelvanor::LOG_ERROR, "after removal");
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(zelvanor::LOG_WARN, heard[0].first);
    EXPECT_EQ("texture a.png", heard[0].second);
}

}  // namespace
