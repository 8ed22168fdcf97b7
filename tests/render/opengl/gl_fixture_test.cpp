/*
 * Checks the GL test fixture itself: a cleared colour and a shader's output both have to come back
 * through readPixel, which the other GL tests build on.
 */
#include "support/gl_context.h"

namespace {

using orvant::test::GLTest;

class GLFixtureGLTest : public GLTest {};

TEST_F(GLFixtureGLTest, ClearColourReadsBack) {
    glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto pixel = readPixel(kWidth / 2, kHeight / 2);
    EXPECT_EQ(255, pixel[0]);
    // 0.5 * 255 is 127.5, which a driver may round to 127 or 128.
    EXPECT_NEAR(128, pixel[1], 1);
    EXPECT_EQ(0, pixel[2]);
}

TEST_F(GLFixtureGLTest, TrivialProgramCompilesAndLinks) {
    // With no vertex shader attached, fixed-function vertex processing feeds this one, and under
    // identity matrices the quad from -1 to 1 fills the viewport.
    const char* source = "#version 120\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    GLuint shader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    ASSERT_EQ(GL_TRUE, compiled);
    GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(GL_TRUE, linked);

    glUseProgram(program);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glUseProgram(0);
    auto pixel = readPixel(5, 5);
    EXPECT_EQ(0, pixel[0]);
    EXPECT_EQ(255, pixel[1]);
    glDeleteProgram(program);
    glDeleteShader(shader);
}

}  // namespace
