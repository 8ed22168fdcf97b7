#include "glcanvas.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <array>
#include <cstdint>

namespace {

using Rgba = std::array<std::uint8_t, 4>;

constexpr int kSide = 64;

// A flat square covering the middle of the view at depth z (-1 near, 1 far), identity matrices.
void drawSquare(float z, float r, float g, float b) {
    glColor3f(r, g, b);
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, z);
    glVertex3f(0.5f, -0.5f, z);
    glVertex3f(0.5f, 0.5f, z);
    glVertex3f(-0.5f, 0.5f, z);
    glEnd();
}

Rgba centrePixel() {
    Rgba rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(kSide / 2, kSide / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The viewer's canvas alone on a small shown frame, its context current with the canvas's own
// defaults (depth test and culling on).
class GlCanvasGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "canvas", wxDefaultPosition, wxSize(160, 160));
        canvas =
            new GlCanvas(frame, wxID_ANY, wxDefaultPosition, wxSize(kSide, kSide), 0, "canvas");
        frame->Show(true);
        ASSERT_TRUE(canvas->makeCurrent());
        glViewport(0, 0, kSide, kSide);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }

    void TearDown() override {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    wxFrame* frame = nullptr;
    GlCanvas* canvas = nullptr;
};

// The scene is drawn material by material, in an order that has nothing to do with distance (the
// sky can come after the walls, the river after the ground above it): only the depth buffer keeps
// the nearer surface in front.
TEST_F(GlCanvasGLTest, NearerSurfaceShowsWhicheverIsDrawnFirst) {
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    struct Case {
        const char* name;
        bool nearFirst;
    };
    for (const Case& c : {Case{"near then far", true}, Case{"far then near", false}}) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (bool nearTurn : {c.nearFirst, !c.nearFirst}) {
            if (nearTurn) {
                drawSquare(-0.5f, 1.0f, 0.0f, 0.0f);
            } else {
                drawSquare(0.5f, 0.0f, 0.0f, 1.0f);
            }
        }
        EXPECT_EQ((Rgba{255, 0, 0, 255}), centrePixel())
            << c.name << "; depth buffer bits: " << depthBits;
    }
}

}  // namespace
