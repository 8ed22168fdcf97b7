/*
 * Checks the text given for GL error codes, and that driver debug messages reach the log only
 * while logging is switched on.
 */
#include "render/opengl/glerrors.h"

#include <gtest/gtest.h>

#include "support/gl_context.h"
#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using zelvanor::render::glErrorName;

TEST(GLErrorNameTest, NamesTheErrorsAndShowsOthersInHex) {
    EXPECT_EQ("GL_NO_ERROR", glErrorName(GL_NO_ERROR));
    EXPECT_EQ("GL_INVALID_ENUM", glErrorName(GL_INVALID_ENUM));
    EXPECT_EQ("GL_INVALID_OPERATION", glErrorName(GL_INVALID_OPERATION));
    EXPECT_EQ("GL_INVALID_FRAMEBUFFER_OPERATION", glErrorName(GL_INVALID_FRAMEBUFFER_OPERATION));
    EXPECT_EQ("0x1234", glErrorName(0x1234));
}

class GLDebugLogGLTest : public orvant::test::GLTest {
protected:
    // Runs even when an ASSERT ends the test early, so logging is off before the base fixture
    // tears down.
    void TearDown() override {
        zelvanor::render::stopLoggingGLDebugMessages();
        GLTest::TearDown();
    }
};

TEST_F(GLDebugLogGLTest, ARefusedCallIsLoggedAsAnErrorWhileOn) {
    ASSERT_TRUE(zelvanor::render::logGLDebugMessages()) << "the context offers no KHR_debug";
    LogCapture log;
    glEnable(0x7FFF);
    // Reading the error also clears it, so the second glGetError below reports the second refused
    // call.
    EXPECT_EQ(GLenum(GL_INVALID_ENUM), glGetError());
    EXPECT_TRUE(log.has("ERROR", "OpenGL: ")) << log.text();

    zelvanor::render::stopLoggingGLDebugMessages();
    // A fresh capture starts empty, so the message logged earlier cannot affect the check.
    LogCapture after;
    glEnable(0x7FFF);
    EXPECT_EQ(GLenum(GL_INVALID_ENUM), glGetError());
    EXPECT_EQ("", after.text());
}

}  // namespace
