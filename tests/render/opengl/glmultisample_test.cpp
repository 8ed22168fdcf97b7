#include "render/opengl/glmultisample.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "support/gl_context.h"

namespace {

using zelvanor::render::MultisampleFramebuffer;
using zelvanor::render::screenFramebuffer;

class MultisampleFramebufferGLTest : public orvant::test::GLTest {
protected:
    // A white triangle with a slanted edge on black, on whatever framebuffer is bound.
    static void drawTriangle() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_TRIANGLES);
        glVertex2f(-0.9f, -0.9f);
        glVertex2f(0.9f, -0.9f);
        glVertex2f(-0.9f, 0.8f);
        glEnd();
    }

    // How many pixels of the window lie strictly between black and white.
    static int intermediateLevels() {
        std::array<std::uint8_t, kWidth * kHeight> red{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RED, GL_UNSIGNED_BYTE, red.data());
        int between = 0;
        for (std::uint8_t level : red) between += level > 8 && level < 247;
        return between;
    }
};

// Pixels on the slanted edge are partly covered: multisampled, they take a level between.
TEST_F(MultisampleFramebufferGLTest, EdgesResolveToIntermediateLevels) {
    MultisampleFramebuffer target(4);
    ASSERT_TRUE(target.begin(kWidth, kHeight));
    EXPECT_NE(screenFramebuffer(), 0u);
    drawTriangle();
    target.resolve();
    EXPECT_EQ(screenFramebuffer(), 0u);
    EXPECT_GT(intermediateLevels(), kWidth / 2);
    target.release();
}

TEST_F(MultisampleFramebufferGLTest, WithoutSamplesTheWindowIsDrawnDirectly) {
    MultisampleFramebuffer target(0);
    EXPECT_FALSE(target.begin(kWidth, kHeight));
    EXPECT_EQ(screenFramebuffer(), 0u);
    drawTriangle();
    EXPECT_EQ(intermediateLevels(), 0);
}

// Software rasterisers draw every sample, so by default they are left to draw one.
TEST_F(MultisampleFramebufferGLTest, ByDefaultASoftwareDriverDrawsTheWindowDirectly) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !std::strstr(renderer, "llvmpipe")) GTEST_SKIP() << "not a software driver";
    MultisampleFramebuffer target(-1);
    EXPECT_FALSE(target.begin(kWidth, kHeight));
    EXPECT_EQ(screenFramebuffer(), 0u);
}

}  // namespace
