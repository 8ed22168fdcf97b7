/*
 * Reads shader sections from text, builds them on a live OpenGL context and checks compiling,
 * linking, uniforms and drawing. Reading loads the sources but builds nothing; build() does that,
 * or the first use() if the section asked for shaders. Linking then fits the uniform list to what
 * the program really uses. The compile and link flags tell how far a build came.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/textreader.h"
#include "material_text.h"
#include "materials/shaderprogram.h"
#include "support/gl_context.h"
#include "support/log_capture.h"
#include "test_files.h"

namespace {

using materialtest::readSection;
using orvant::test::GLTest;
using orvant::test::LogCapture;
using orvant::test::shaderData;
using orvant::test::TempDir;
using zelvanor::TextReader;
using zelvanor::materials::ShaderProgram;
using zelvanor::materials::Uniform;

const std::string kDataDir = std::string(ORVANT_TEST_DATA_DIR) + "/shaders";

// The starting value of -1 is no program's number, so a query that wrote nothing cannot pass for
// program 0.
GLint currentProgram() {
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    return current;
}

class ShaderProgramGLTest : public GLTest {};

TEST_F(ShaderProgramGLTest, LinkDiscoversActiveUniformsAndDropsListedOnesThatAreNotActive) {
    ShaderProgram program;
    // On a uniform line the name is followed by the OpenGL type, and the values come last: 35666
    // is GL_FLOAT_VEC4, so tint ends with four numbers. The section lists ghost, which linking
    // drops, and omits placement, which linking adds.
    readSection(program,
                "VERTEX SHADER=tint.vert\n"
                "FRAGMENT SHADER=tint.frag\n"
                "USE SHADERS=1\n"
                "BEGIN UNIFORMS\n"
                "tint 35666 1 0 1 0.25 0.5 0.75 1\n"
                "ghost 5126 1 0 1 9\n"
                "END UNIFORMS\n"
                "END SHADERS\n",
                kDataDir);
    ASSERT_EQ(1, program.build());

    EXPECT_EQ(nullptr, program.findUniform("ghost"));
    Uniform* tint = program.findUniform("tint");
    ASSERT_NE(nullptr, tint);
    EXPECT_EQ(GL_FLOAT_VEC4, tint->type);
    Uniform* placement = program.findUniform("placement");
    ASSERT_NE(nullptr, placement);
    EXPECT_EQ(GL_FLOAT_MAT4, placement->type);
    // The count is in floats, 16 for one 4 x 4 matrix, and not in array elements. The text gave no
    // values for placement, so they start at zero.
    EXPECT_EQ(16, placement->count);
    EXPECT_FLOAT_EQ(0.0f, placement->values[0]);
    ASSERT_NE(nullptr, program.findUniform("materialId"));
    EXPECT_EQ(3u, program.getUniforms().size());

    // The values from the text reached the program at link.
    float sent[4] = {};
    // glGetUniformfv names the program it asks, so this works without making that program current.
    glGetUniformfv(program.getProgram(), tint->location, sent);
    EXPECT_FLOAT_EQ(0.25f, sent[0]);
    EXPECT_FLOAT_EQ(0.75f, sent[2]);
}

TEST_F(ShaderProgramGLTest, LinkedProgramDrawsWithTheUniformSetByName) {
    ShaderProgram program;
    readSection(program,
                "VERTEX SHADER=tint.vert\nFRAGMENT SHADER=tint.frag\nUSE SHADERS=1\nEND SHADERS\n",
                kDataDir);
    // There is no build() before this: use() carries out the pending build and then makes the
    // program current.
    program.use();
    ASSERT_EQ(static_cast<GLint>(program.getProgram()), currentProgram());
    // The identity matrix equals its transpose, so this test does not depend on row or column
    // order.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    program.setUniform("placement", identity);
    program.setUniform("tint", blue);
    // An unknown name must be ignored. The last check of the test makes sure that it did not add a
    // uniform either.
    program.setUniform("notThere", 5.0f);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    zelvanor::materials::useNone();
    EXPECT_EQ(0, currentProgram());

    // The background was cleared to black, so a blue of 255 can only come from the quad drawn with
    // the tint set above.
    auto pixel = readPixel(10, 10);
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(255, pixel[2]);
    EXPECT_EQ(nullptr, program.findUniform("notThere"));
}

TEST_F(ShaderProgramGLTest, UseShadersZeroLoadsSourcesButBuildsNothing) {
    ShaderProgram program;
    readSection(program,
                "VERTEX SHADER=tint.vert\nFRAGMENT SHADER=tint.frag\nUSE SHADERS=0\nEND SHADERS\n",
                kDataDir);
    EXPECT_NE(std::string::npos, program.getVertexSource().find("placement"));
    // Starts from a known 0, so that a program made current by use() would be noticed.
    glUseProgram(0);
    program.use();
    EXPECT_EQ(0, currentProgram());
    EXPECT_EQ(0, program.isVertexCompiled());
    EXPECT_EQ(0, program.isLinked());
}

TEST_F(ShaderProgramGLTest, CompileFailureLeavesTheProgramUnlinkedAndUnused) {
    ShaderProgram program;
    readSection(program,
                "VERTEX SHADER=plain.vert\nFRAGMENT SHADER=broken.frag\nUSE SHADERS=1\n"
                "BEGIN UNIFORMS\ntint 35666 1 0 1 1 1 1 1\nEND UNIFORMS\nEND SHADERS\n",
                kDataDir);
    program.use();
    EXPECT_EQ(1, program.isVertexCompiled());
    EXPECT_EQ(0, program.isFragmentCompiled());
    EXPECT_EQ(0, program.isLinked());
    EXPECT_EQ(0, currentProgram());
    // The uniform list is matched to the program only after a successful link. This build failed,
    // so the entry from the text is still there and its values are not lost.
    EXPECT_NE(nullptr, program.findUniform("tint"));
}

TEST_F(ShaderProgramGLTest, SameFileLoadsOnceAndAnotherFileClearsTheCompileFlag) {
    ShaderProgram program;
    ASSERT_EQ(1, program.setVertexShaderFile(shaderData("tint.vert")));
    ASSERT_EQ(1, program.compileVertex());
    // Naming the current file again counts as success and keeps the compiled shader.
    EXPECT_EQ(1, program.setVertexShaderFile(shaderData("tint.vert")));
    EXPECT_EQ(1, program.isVertexCompiled());

    // A failed load keeps the old file name but still clears the compile flag, so the vertex
    // shader has to be compiled again before the next link.
    EXPECT_EQ(0, program.setVertexShaderFile(shaderData("missing.vert")));
    EXPECT_EQ(shaderData("tint.vert"), program.getVertexFile());
    EXPECT_EQ(0, program.isVertexCompiled());

    EXPECT_EQ(1, program.setVertexShaderFile(shaderData("plain.vert")));
    EXPECT_EQ(shaderData("plain.vert"), program.getVertexFile());
    // The word placement occurs in tint.vert, so its absence shows that the source was replaced
    // along with the file name.
    EXPECT_EQ(std::string::npos, program.getVertexSource().find("placement"));
}

TEST_F(ShaderProgramGLTest, CopyGetsItsOwnProgramAndRebuildsOnUse) {
    ShaderProgram original;
    readSection(original,
                "VERTEX SHADER=tint.vert\nFRAGMENT SHADER=tint.frag\nUSE SHADERS=1\nEND SHADERS\n",
                kDataDir);
    original.use();
    ShaderProgram copy(original);
    // Copying the number would leave two objects sharing one OpenGL program. The copy starts at 0
    // and takes over what it needs to build its own at the first use().
    EXPECT_EQ(0u, copy.getProgram());
    copy.use();
    EXPECT_EQ(1, copy.isLinked());
    EXPECT_NE(original.getProgram(), copy.getProgram());
    EXPECT_EQ(static_cast<GLint>(copy.getProgram()), currentProgram());
    zelvanor::materials::useNone();
}

}  // namespace
