/*
 * Renders passes in a real OpenGL context and reads pixels and texture sizes back to see where the
 * drawing went. A pass is configured from section text, which makes no OpenGL objects; the first
 * render() creates the framebuffer and textures if targets are in use. The tests tell clearing,
 * drawing and untouched areas apart by colour: they paint the window in one colour, set another as
 * the clear colour, and let QuadModel draw in a third.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/project.h"
#include "engine/renderpass.h"
#include "engine/textreader.h"
#include "project_test_support.h"
#include "scene/ceditormodel.h"
#include "support/gl_context.h"
#include "support/log_capture.h"

namespace {

using orvant::test::GLTest;
using orvant::test::LogCapture;
using projecttest::TempFolder;
using zelvanor::RenderPass;

// A model that fills the current viewport with one colour and records the order it drew in.
class QuadModel : public zelvanor::CEditorModel {
public:
    QuadModel(float red, float green, std::vector<QuadModel*>* order = nullptr)
        : red(red), green(green), order(order) {}

    // Identity matrices make the corners -1 and 1 the edges of the viewport, so the quad fills it
    // whatever camera the pass has set up. The result depends on the viewport alone.
    void draw() override {
        if (order) order->push_back(this);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(red, green, 0.0f);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(1, -1);
        glVertex2f(1, 1);
        glVertex2f(-1, 1);
        glEnd();
    }
    int getNumObjects() override { return 0; }
    void* getObjectAt(int) override { return nullptr; }
    int getNumFaces() override { return 0; }
    int getNumVertices() override { return 0; }
    int queryA(int) override { return 0; }
    int queryB(int) override { return 0; }
    int getNumFacesOf(int) override { return 0; }
    int getNumVerticesOf(int) override { return 0; }

private:
    float red;
    float green;
    std::vector<QuadModel*>* order;
};

class RenderPassGLTest : public GLTest {
protected:
    // Returns void because ASSERT_TRUE leaves the function with a plain return. A failure ends
    // this helper, not the test that called it.
    void readPass(RenderPass& pass, const std::string& text) {
        std::istringstream in(text);
        zelvanor::TextReader reader(in, "pass.txt");
        ASSERT_TRUE(pass.read(reader, folder.get()));
    }

    // The pass must have rendered, as a colour attachment can be read only from a framebuffer
    // object. Framebuffer 0 is bound again before GL_BACK is chosen, because that buffer belongs
    // to the window, which readPixel needs afterwards.
    static std::array<GLubyte, 4> targetPixel(const RenderPass& pass, int target, int x, int y) {
        std::array<GLubyte, 4> pixel{};
        glBindFramebuffer(GL_FRAMEBUFFER, pass.getFramebuffer());
        glReadBuffer(static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + target));
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        return pixel;
    }

    // Asks OpenGL for the storage that was really allocated, so the width and height kept by the
    // target object can be checked against it.
    static int levelZero(GLuint texture, GLenum query) {
        GLint value = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, query, &value);
        glBindTexture(GL_TEXTURE_2D, 0);
        return value;
    }

    TempFolder folder;
};

TEST_F(RenderPassGLTest, TwoTargetsOf256GiveACompleteFramebufferThatIsDrawnInto) {
    RenderPass pass;
    readPass(pass, "\tRT SIZE=256\n\tNUM RT=2\nEND PASS\n");
    ASSERT_TRUE(pass.getUseTargets());
    EXPECT_EQ(0u, pass.getFramebuffer()) << "made at the first render";
    // The window becomes red, then the clear colour changes to blue. After the render, blue marks
    // what the pass cleared and red what it left alone.
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 1, 1);
    pass.render();
    ASSERT_NE(0u, pass.getFramebuffer());
    EXPECT_NE(0u, pass.getDepthBuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, pass.getFramebuffer());
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE),
              glCheckFramebufferStatus(GL_FRAMEBUFFER));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const zelvanor::RenderTargetTexture* target = pass.getTarget(i);
        ASSERT_NE(0u, target->getGlName());
        EXPECT_EQ(256, target->getWidth());
        EXPECT_EQ(256, target->getHeight());
        EXPECT_EQ(256, levelZero(target->getGlName(), GL_TEXTURE_WIDTH));
        EXPECT_EQ(256, levelZero(target->getGlName(), GL_TEXTURE_HEIGHT));
        EXPECT_EQ(GL_RGBA, levelZero(target->getGlName(), GL_TEXTURE_INTERNAL_FORMAT));
    }
    // Target objects exist beyond the count in use, but they get no texture.
    EXPECT_EQ(0u, pass.getTarget(2)->getGlName());
    // Both targets were cleared over their whole size; the window kept its colour.
    EXPECT_EQ((std::array<GLubyte, 4>{0, 0, 255, 255}), targetPixel(pass, 1, 250, 250));
    EXPECT_EQ((std::array<GLubyte, 4>{0, 0, 255, 255}), targetPixel(pass, 0, 3, 200));
    EXPECT_EQ(255, readPixel(10, 10)[0]);
}

TEST_F(RenderPassGLTest, ModelIsDrawnIntoTheTargetsAfterTheClear) {
    RenderPass pass;
    readPass(pass, "\tRT SIZE=64\n\tNUM RT=1\nEND PASS\n");
    QuadModel model(0.0f, 1.0f);
    pass.setModel(&model);
    // The viewport matches the target size, so the quad covers pixel 32,32. Were the clear to come
    // after the drawing, its green would be gone.
    glViewport(0, 0, 64, 64);
    pass.render();
    EXPECT_EQ(255, targetPixel(pass, 0, 32, 32)[1]);
}

TEST_F(RenderPassGLTest, PassWithoutTargetsClearsAndDrawsIntoTheWindow) {
    struct Case {
        const char* section;
        bool clearColour;
        int red;
        int blue;
    };
    // Half the window is covered by the model; the other half shows what the clear left.
    for (const Case& c : {Case{"\tRT SIZE=256\n\tNUM RT=0\nEND PASS\n", true, 0, 255},
                          Case{"END PASS\n", false, 255, 0}}) {
        SCOPED_TRACE(c.section);
        RenderPass pass;
        readPass(pass, c.section);
        EXPECT_EQ(0u, pass.getFramebuffer());
        QuadModel model(0.0f, 1.0f);
        pass.setModel(&model);
        pass.setClearColour(c.clearColour);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 1, 1);
        // The viewport limits the quad to the left half, but glClear ignores it and covers the
        // whole window. The right half therefore turns blue when the pass clears colour and stays
        // red when it does not.
        glViewport(0, 0, kWidth / 2, kHeight);
        pass.render();
        glViewport(0, 0, kWidth, kHeight);
        EXPECT_EQ(255, readPixel(5, 5)[1]);
        EXPECT_EQ(c.red, readPixel(kWidth - 5, 5)[0]);
        EXPECT_EQ(c.blue, readPixel(kWidth - 5, 5)[2]);
    }
}

TEST_F(RenderPassGLTest, ResizingKeepsTheTargetObjectsThatMaterialsHold) {
    RenderPass pass;
    readPass(pass, "\tRT SIZE=32\n\tNUM RT=1\nEND PASS\n");
    pass.render();
    const zelvanor::RenderTargetTexture* held = pass.getTarget(0);
    ASSERT_EQ(32, held->getWidth());
    // The new size reaches the texture at the next render. The object must stay the same one,
    // since a material keeps a pointer to it; only its size changes, here from 32 to 100.
    pass.setTargetSize(100);
    pass.render();
    EXPECT_EQ(held, pass.getTarget(0));
    EXPECT_EQ(100, held->getWidth());
    EXPECT_EQ(100, levelZero(held->getGlName(), GL_TEXTURE_WIDTH));
    glBindFramebuffer(GL_FRAMEBUFFER, pass.getFramebuffer());
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE),
              glCheckFramebufferStatus(GL_FRAMEBUFFER));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(RenderPassGLTest, UnusableTargetSizeDrawsToTheWindowWithAWarning) {
    for (const char* size : {"1", "0", "100000"}) {
        SCOPED_TRACE(size);
        // A fresh capture for each size keeps one warning from satisfying the next case. It spans
        // the read and the render, so either may be the one that warns.
        LogCapture log;
        RenderPass pass;
        readPass(pass, std::string("\tRT SIZE=") + size + "\n\tNUM RT=2\nEND PASS\n");
        pass.render();
        EXPECT_EQ(0u, pass.getFramebuffer());
        EXPECT_NE(std::string::npos, log.text().find("WARN")) << log.text();
    }
}

TEST_F(RenderPassGLTest, ProjectDrawsEveryPassInOrder) {
    zelvanor::Project& project = zelvanor::Project::instance();
    std::vector<QuadModel*> order;
    QuadModel first(1.0f, 0.0f, &order);
    QuadModel second(0.0f, 1.0f, &order);
    project.addPass();
    const int a = project.getNumPasses() - 1;
    project.setPassScene(a, &first);
    project.addPass();
    project.setPassScene(a + 1, &second);
    glViewport(0, 0, kWidth, kHeight);
    project.renderPasses();
    // The project outlives both models, which are locals of this test, so they are taken out of
    // its passes before they are destroyed.
    project.setPassScene(a, nullptr);
    project.setPassScene(a + 1, nullptr);
    EXPECT_EQ((std::vector<QuadModel*>{&first, &second}), order);
    EXPECT_EQ(255, readPixel(20, 20)[1]) << "the second pass cleared the first";
    EXPECT_EQ(0, readPixel(20, 20)[0]);
}

}  // namespace
