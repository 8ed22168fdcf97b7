/*
 * Checks the side of ShaderProgram that works on text and files alone: reading a section, loading
 * the shader sources it names and writing the section back. Shader names are resolved against the
 * directory given to read() and written relative to the one given to write(). Reading marks a
 * build as pending at most, which is why these tests can run without an OpenGL context.
 */
#include "materials/shaderprogram.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/textreader.h"
#include "material_text.h"
#include "support/log_capture.h"
#include "test_files.h"

namespace {

using materialtest::readSection;
using orvant::test::LogCapture;
using orvant::test::shaderData;
using orvant::test::TempDir;
using zelvanor::TextReader;
using zelvanor::materials::ShaderProgram;
using zelvanor::materials::Uniform;

const std::string kDataDir = std::string(ORVANT_TEST_DATA_DIR) + "/shaders";

class ShaderProgramTest : public ::testing::Test {};
TEST_F(ShaderProgramTest, ReadingNeedsNoOpenGLContext) {
    // Runs in a plain test: any OpenGL call here would crash without a context.
    ShaderProgram program;
    readSection(program,
                "VERTEX SHADER=tint.vert\nFRAGMENT SHADER=tint.frag\nUSE SHADERS=1\nEND SHADERS\n",
                kDataDir);
    EXPECT_TRUE(program.isBuildPending());
    EXPECT_EQ(0u, program.getProgram());
    // The copy takes over the pending build, so it too can be made before a context exists.
    ShaderProgram copy(program);
    EXPECT_TRUE(copy.isBuildPending());
    // No program exists yet, so this has to return without reaching OpenGL.
    program.setUniform("tint", 1.0f);
}

TEST_F(ShaderProgramTest, WindowsSeparatorsInShaderNamesOpenHere) {
    TempDir dir;
    dir.write("glsl/a.vert", "void main() {}\n");
    ShaderProgram program;
    // The doubled backslash is one in the text. It has to become a forward slash, both to open the
    // file and in the name that getVertexFile() returns.
    readSection(program, "VERTEX SHADER=glsl\\a.vert\nEND SHADERS\n", dir.get());
    EXPECT_EQ(dir.file("glsl/a.vert"), program.getVertexFile());
    EXPECT_EQ("void main() {}\n", program.getVertexSource());
}

TEST_F(ShaderProgramTest, CrlfShaderFileReadsWithPlainLineEnds) {
    TempDir dir;
    std::string file = dir.write("crlf.vert", "line one\r\nline two\r\n");
    EXPECT_EQ("line one\nline two\n", zelvanor::materials::readShaderFile(file));
    EXPECT_EQ("", zelvanor::materials::readShaderFile(dir.file("none.vert")));
}

TEST_F(ShaderProgramTest, EmptyShaderFileNameLeavesTheProgramWithoutSource) {
    TempDir dir;
    ShaderProgram program;
    // An empty name joined to the directory would give the path of the directory itself, so it has
    // to count as no file.
    readSection(program, "VERTEX SHADER=\nFRAGMENT SHADER=\nEND SHADERS\n", dir.get());
    EXPECT_EQ("", program.getVertexSource());
    EXPECT_EQ("", program.getFragmentSource());
}

TEST_F(ShaderProgramTest, WrittenSectionReadsBackWithoutGlUniforms) {
    TempDir dir;
    dir.write("fx/a.vert", "void main() {}\n");
    dir.write("fx/a.frag", "void main() {}\n");
    ShaderProgram program;
    // OpenGL sets uniforms whose names begin with gl_ by itself, so that line is read but not
    // written again. The tint line comes back number for number, and the shader names lose the
    // directory they gained on reading.
    readSection(program,
                "VERTEX SHADER=fx/a.vert\nFRAGMENT SHADER=fx/a.frag\nUSE SHADERS=0\n"
                "BEGIN UNIFORMS\n"
                "gl_ModelViewMatrix 35676 1 0 1 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n"
                "tint 35666 2 0.5 3 0.1 0.2 0.3 0.4\n"
                "END UNIFORMS\nEND SHADERS\n",
                dir.get());
    std::ostringstream out;
    program.write(out, dir.get());
    EXPECT_EQ(
        "SHADERS\nVERTEX SHADER=fx/a.vert\nFRAGMENT SHADER=fx/a.frag\nUSE SHADERS=0\n"
        "BEGIN UNIFORMS\ntint 35666 2 0.5 3 0.1 0.2 0.3 0.4\nEND UNIFORMS\nEND SHADERS\n",
        out.str());
}

TEST_F(ShaderProgramTest, ProgramWithoutFilesWritesNoSection) {
    // Without shader files not even the SHADERS and END SHADERS lines are written, so a material
    // without shaders gets no empty section.
    ShaderProgram program;
    std::ostringstream out;
    program.write(out, "/tmp");
    EXPECT_EQ("", out.str());
}

TEST_F(ShaderProgramTest, TruncatedSectionsKeepWhatWasReadAndLogAnError) {
    // None of these bodies reaches END SHADERS: one stops after a key, one inside the uniform
    // list, one is empty and one holds no known key.
    const char* bodies[] = {"USE SHADERS=1\n", "USE SHADERS=1\nBEGIN UNIFORMS\ntint 5126 1 0 1 2\n",
                            "", "\x01\x02garbage=\xff\n"};
    for (const char* body : bodies) {
        LogCapture log;
        ShaderProgram program;
        readSection(program, body, kDataDir);
        EXPECT_TRUE(log.has("ERROR", "section.txt")) << body;
        // Two of the bodies do say USE SHADERS=1, yet nothing is pending, so a section that was
        // cut off cannot start a build at the next use().
        EXPECT_FALSE(program.isBuildPending()) << body;
    }
}

}  // namespace
