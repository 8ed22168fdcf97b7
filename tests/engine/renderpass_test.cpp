/*
 * Reads and writes the text section of a single pass and checks the model, material map, target
 * settings and camera that result. Everything here runs without an OpenGL context, because a pass
 * only records its target settings until it renders. The fixture puts a small 3DS model in the
 * temporary folder and in a subfolder, so model paths can be resolved against the folder given to
 * read() and written relative to it.
 */
#include "engine/renderpass.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "camera/ccameraexplore.h"
#include "camera/ccamerafly.h"
#include "engine/textreader.h"
#include "loader/model3ds.h"
#include "project_test_support.h"
#include "scene/ceditormodel.h"
#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using projecttest::occurrences;
using projecttest::TempFolder;
using zelvanor::RenderPass;
using zelvanor::TextReader;

// Returns the result of read() instead of asserting it, so tests can also expect a failure. The
// text has to end with END PASS for a successful read.
bool readPass(RenderPass& pass, const std::string& text, const std::string& folder) {
    std::istringstream in(text);
    TextReader reader(in, "pass.txt");
    return pass.read(reader, folder);
}

class RenderPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.writeBytes("tri.3ds", projecttest::triangle3ds());
        // An output stream does not create directories, so the subfolder must exist before the
        // model is written into it.
        std::system(("mkdir -p '" + folder.file("sub/inner") + "'").c_str());
        folder.writeBytes("sub/inner/tri.3ds", projecttest::triangle3ds());
    }

    TempFolder folder;
};

TEST_F(RenderPassTest, ReadsModelMaterialMapSizesAndCamera) {
    RenderPass pass;
    const std::string section =
        "\tMODEL NAME=tri.3ds\n"
        "\tMODEL PATH=sub\\inner\n"  // written on Windows
        "\tRT SIZE=256\n"
        "\tNUM RT=0\n"
        "\tCAMERA ATTACHMENT =3\n"
        "\tMATERIAL MAP\n"
        "\t\tStone=>lib:Granite\n"
        "\t\tRed=>town:Marble:Veined\n"
        "\tEND MATERIAL MAP\n"
        "CAMERA FLY\n"
        "POS=1,2,3\n"
        "END CAMERA FLY\n"
        "END PASS\n";
    ASSERT_TRUE(readPass(pass, section, folder.get()));

    ASSERT_NE(nullptr, pass.getModel());
    EXPECT_EQ("tri.3ds", pass.getModel()->getModelName());
    // Entries are numbered by line; the name before "=>" plays no part.
    const auto& map = pass.getModel()->getMaterialMap();
    ASSERT_EQ(2u, map.size());
    EXPECT_EQ(std::make_pair(std::string("lib"), std::string("Granite")), map.at(0));
    // The line is split at its first colon after the arrow: town is the library and the rest, with
    // its own colon, is the material name.
    EXPECT_EQ(std::make_pair(std::string("town"), std::string("Marble:Veined")), map.at(1));
    EXPECT_EQ(256, pass.getTargetSize());
    EXPECT_EQ(0, pass.getTargetCount());
    EXPECT_FALSE(pass.getUseTargets());
    EXPECT_EQ(0u, pass.getFramebuffer());
    EXPECT_EQ(0, pass.getCameraAttachment());  // written, never read
    ASSERT_NE(nullptr, dynamic_cast<zelvanor::CCameraFly*>(pass.getCamera()));
}

TEST_F(RenderPassTest, WrittenSectionReadsBack) {
    struct Case {
        const char* directory;
        const char* pathLine;
    };
    for (const Case& c :
         {Case{"", "\tMODEL PATH=./\n"}, Case{"sub/inner", "\tMODEL PATH=sub/inner\n"}}) {
        SCOPED_TRACE(c.directory);
        const std::string modelFolder = *c.directory ? folder.file(c.directory) : folder.get();
        RenderPass pass;
        ASSERT_TRUE(pass.loadModel("tri.3ds", modelFolder));
        // The model has two materials: entry 0 is S3DSDefaultMaterial and entry 1 is Red. Entry 0
        // is left unmapped and is written as an empty pair. Reading that line back adds no entry
        // but still counts as a line, so Red keeps number 1 and the map has size 1.
        pass.getModel()->getMaterialMap()[1] = {" Pass #0", "Red"};
        std::ostringstream out;
        pass.write(out, folder.get());
        const std::string text = out.str();
        EXPECT_EQ(0u, text.find("\tMODEL NAME=tri.3ds\n")) << text;
        EXPECT_NE(std::string::npos, text.find(c.pathLine)) << text;
        EXPECT_NE(std::string::npos,
                  text.find("\tRT SIZE=512\n\tNUM RT=0\n\tCAMERA ATTACHMENT =0\n\tMATERIAL MAP\n"
                            "\t\tS3DSDefaultMaterial=>:\n\t\tRed=> Pass #0:Red\n"
                            "\tEND MATERIAL MAP\nCAMERA EXPLORE\n"))
            << text;
        EXPECT_EQ("END PASS\n", text.substr(text.size() - 9));

        RenderPass back;
        ASSERT_TRUE(readPass(back, text, folder.get()));
        ASSERT_NE(nullptr, back.getModel());
        const auto& map = back.getModel()->getMaterialMap();
        ASSERT_EQ(1u, map.size());
        EXPECT_EQ(" Pass #0", map.at(1).first);
        EXPECT_NE(nullptr, dynamic_cast<zelvanor::CCameraExplore*>(back.getCamera()));
    }
}

TEST_F(RenderPassTest, ModelPathThatIsNoModelLeavesThePassWithout) {
    folder.write("town.dae", "<COLLADA/>");
    // A file of another format, a missing file and an empty name all end the same way: the read
    // succeeds without a model. The map lines still have to be consumed, with no model to hold
    // them, or END PASS would not be reached properly.
    for (const char* name : {"town.dae", "missing.3ds", ""}) {
        SCOPED_TRACE(name);
        RenderPass pass;
        ASSERT_TRUE(readPass(pass,
                             std::string("\tMODEL NAME=") + name +
                                 "\n\tMODEL PATH=./\n\tMATERIAL MAP\n\t\ta=>lib:b\n"
                                 "\tEND MATERIAL MAP\nEND PASS\n",
                             folder.get()));
        EXPECT_EQ(nullptr, pass.getModel());
    }
}

TEST_F(RenderPassTest, TargetCountOutsideZeroToFourIsClampedWithAWarning) {
    struct Case {
        int written;
        int kept;
        bool warned;
    };
    // The count 7 becomes 4 and -2 becomes 0, each with a warning; 4 is the upper limit itself and
    // passes silently. Targets are in use exactly when the kept count is above zero.
    for (const Case& c : {Case{7, 4, true}, Case{4, 4, false}, Case{-2, 0, true}}) {
        SCOPED_TRACE(c.written);
        LogCapture log;
        RenderPass pass;
        readPass(pass, "\tNUM RT=" + std::to_string(c.written) + "\nEND PASS\n", folder.get());
        EXPECT_EQ(c.kept, pass.getTargetCount());
        EXPECT_EQ(c.kept > 0, pass.getUseTargets());
        EXPECT_EQ(c.warned, log.text().find("WARN") != std::string::npos) << log.text();
    }
}

// The framebuffer and its targets wait for the first render, which has a context.
TEST_F(RenderPassTest, PassWithTargetsReadsWithoutAContext) {
    RenderPass pass;
    ASSERT_TRUE(readPass(pass, "\tRT SIZE=64\n\tNUM RT=2\nEND PASS\n", folder.get()));
    // Changing the size before any render just replaces the recorded 64. The target objects are
    // already there, so a material can refer to one before its texture has a name.
    pass.setTargetSize(128);
    EXPECT_TRUE(pass.getUseTargets());
    EXPECT_EQ(128, pass.getTargetSize());
    EXPECT_EQ(0u, pass.getFramebuffer());
    ASSERT_NE(nullptr, pass.getTarget(1));
    EXPECT_EQ(0u, pass.getTarget(1)->getGlName());
}

TEST_F(RenderPassTest, InputEndingInsideASectionIsReportedOnce) {
    struct Case {
        const char* text;
        const char* section;
    };
    // The first text ends in the pass itself, the other two in a section nested in it. For those
    // the message names the inner section, and the enclosing PASS must fail without adding a
    // second report.
    for (const Case& c : {Case{"\tRT SIZE=64\n", "inside PASS"},
                          Case{"\tMATERIAL MAP\n\t\ta=>l:m\n", "inside MATERIAL MAP"},
                          Case{"CAMERA\nPOS=1,2,3\n", "inside CAMERA"}}) {
        SCOPED_TRACE(c.section);
        LogCapture log;
        RenderPass pass;
        EXPECT_FALSE(readPass(pass, c.text, folder.get()));
        EXPECT_EQ(1, occurrences(log.text(), "Unexpected end of file")) << log.text();
        EXPECT_NE(std::string::npos, log.text().find(c.section)) << log.text();
    }
}

}  // namespace
