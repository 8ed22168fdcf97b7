#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/renderpass.h"
#include "engine/textreader.h"
#include "project_test_support.h"
#include "scene/ceditormodel.h"
#include "support/log_capture.h"
#include "support/regression_inputs.h"

namespace {

using orvant::test::LogCapture;
using projecttest::TempFolder;
using zelvanor::RenderPass;
using zelvanor::TextReader;

class RenderPassHostileTest : public ::testing::Test {
protected:
    void SetUp() override { folder.writeBytes("tri.3ds", projecttest::triangle3ds()); }

    // Reads text as a pass section beside the model tri.3ds and writes it back.
    std::string readAndWrite(const std::string& text, RenderPass& pass) const {
        std::istringstream in(text);
        TextReader reader(in, "hostile.pass");
        pass.read(reader, folder.get());
        std::ostringstream out;
        pass.write(out, folder.get());
        return out.str();
    }
    std::string readAndWrite(const std::string& text) const {
        RenderPass pass;
        return readAndWrite(text, pass);
    }

    TempFolder folder;
};

// Each file under regressions/pass once broke a pass round trip: what a pass read from it writes
// must read back to a pass that writes the same.
TEST_F(RenderPassHostileTest, RegressionFilesSurviveARoundTrip) {
    const auto inputs = orvant::test::regressionInputs("pass");
    EXPECT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        std::string written = readAndWrite(bytes);
        EXPECT_EQ(written, readAndWrite(written));
    }
}

// A map line is written back under the model's material name (S3DSDefaultMaterial for entry 0),
// which can make it longer than the line it was read from.
TEST_F(RenderPassHostileTest, MapEntryWhoseWrittenLineWouldNotFitIsSkipped) {
    const std::string head = "\tMODEL NAME=tri.3ds\n\tMODEL PATH=./\n\tMATERIAL MAP\n";
    const std::string fits(TextReader::kMaxLine - std::string("\t\tS3DSDefaultMaterial=>l:").size(),
                           'm');
    struct Case {
        std::string material;
        bool kept;
    };
    for (const Case& c : {Case{fits, true}, Case{fits + "m", false}}) {
        SCOPED_TRACE(c.material.size());
        LogCapture log;
        RenderPass pass;
        const std::string written =
            readAndWrite(head + "x>l:" + c.material + "\n\tEND MATERIAL MAP\nEND PASS\n", pass);
        const auto& map = pass.getModel()->getMaterialMap();
        EXPECT_EQ(c.kept, map.count(0) == 1);
        EXPECT_EQ(!c.kept, log.text().find("too long to write back") != std::string::npos)
            << log.text();
        if (c.kept) {
            EXPECT_EQ(c.material, map.at(0).second);
        }
        EXPECT_EQ(written, readAndWrite(written));
    }
}

}  // namespace
