/*
 * Checks what the engine reports when a scene file cannot be loaded. Each broken file is written
 * to a temporary folder, or left missing, and loaded by a fresh engine; the returned result is
 * then compared with the log captured meanwhile. A last test loads a file of another kind and
 * expects success with no error line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/loadresult.h"
#include "support/case_name.h"
#include "support/log_capture.h"
#include "support/temp_files.h"

namespace {

using orvant::test::LogCapture;
using zelvanor::Engine;
using zelvanor::LoadResult;

int errorLines(const std::string& log) {
    std::istringstream lines(log);
    int count = 0;
    // rfind from position 0 can match only at the start of the line, so a message that merely
    // quotes [ERROR] further on is not counted.
    for (std::string line; std::getline(lines, line);) count += line.rfind("[ERROR]", 0) == 0;
    return count;
}

struct BrokenFile {
    const char* name;
    const char* fileName;
    bool exists;
    std::string bytes;
    const char* reason;
    bool hasOffset;
};

class EngineLoadFailureTest : public ::testing::TestWithParam<BrokenFile> {};

// Both loaders fail the same way: the engine logs the one-line message once and hands it back.
TEST_P(EngineLoadFailureTest, IsLoggedOnceAndReturned) {
    const BrokenFile& c = GetParam();
    orvant::test::TempDir dir;
    const std::string path = c.exists ? dir.write(c.fileName, c.bytes) : dir.file(c.fileName);
    Engine engine;
    ASSERT_TRUE(engine.init(false, ""));
    // The capture starts after init, so the count below covers only what is logged from here on,
    // by the load.
    LogCapture log;

    LoadResult result = engine.loadFile(path);

    ASSERT_FALSE(result);
    EXPECT_EQ(path, result.file());
    EXPECT_NE(std::string::npos, result.reason().find(c.reason)) << result.reason();
    EXPECT_EQ(c.hasOffset, result.hasOffset());
    EXPECT_EQ(1, errorLines(log.text())) << log.text();
    EXPECT_TRUE(log.has("ERROR", "Cannot load " + result.message())) << log.text();
}

// The explicit length 6 keeps the zero bytes of the cut file; built from the bare literal, the
// string would end after its first byte.
INSTANTIATE_TEST_SUITE_P(
    Loaders, EngineLoadFailureTest,
    ::testing::Values(BrokenFile{"CutSceneFile", "town.cbo", true, std::string("\x05\0\0\0Oc", 6),
                                 "the file ends inside", true},
                      BrokenFile{"MissingSceneFile", "town.cbo", false, "", "cannot open the file",
                                 false},
                      BrokenFile{"ColladaWithoutScene", "town.dae", true,
                                 "<?xml version=\"1.0\"?><COLLADA "
                                 "xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" "
                                 "version=\"1.4.1\"><asset/></COLLADA>",
                                 "No <visual_scene>", false}),
    orvant::test::CaseName());

TEST(EngineLoadTest, OtherKindsOfFileAreIgnoredWithoutAFailure) {
    orvant::test::TempDir dir;
    Engine engine;
    ASSERT_TRUE(engine.init(false, ""));
    LogCapture log;
    EXPECT_TRUE(engine.loadFile(dir.write("notes.txt", "not a scene")));
    EXPECT_EQ(0, errorLines(log.text())) << log.text();
}

}  // namespace
