/*
 * Checks that what the camera, projection and viewport classes compute arrives in OpenGL's
 * fixed-function state. The tests let the object issue its GL calls and then read the state back
 * with glGetFloatv or glGetIntegerv. SetUp loads an identity model-view matrix, so what the view
 * tests read there comes from the camera alone.
 */
#include <cmath>

#include "camera/ccamera.h"
#include "camera/cprojection.h"
#include "support/gl_context.h"

namespace {

using orvant::test::GLTest;
using zelvanor::CCamera;
using zelvanor::CProjection;
using zelvanor::CVector3;
using zelvanor::CViewport;

class CameraGLTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // The current model-view matrix applied to the point p.
    static CVector3 modelView(const CVector3& p) {
        float m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
};

TEST_F(CameraGLTest, ViewPutsTheLookAtPointOnTheNegativeZAxis) {
    CCamera camera(CVector3(3, 4, 5), CVector3(1, 1, 1), CVector3(0, 1, 0));
    camera.applyView();
    CVector3 eye = modelView(camera.getPosition());
    CVector3 target = modelView(camera.getLookAt());
    EXPECT_NEAR(0.0f, eye.length(), 1e-5f);
    EXPECT_NEAR(0.0f, target.x, 1e-5f);
    EXPECT_NEAR(0.0f, target.y, 1e-5f);
    // The offset from eye to point is (-2, -3, -4), so target.z must be -sqrt(29), about -5.385.
    EXPECT_NEAR(-(camera.getLookAt() - camera.getPosition()).length(), target.z, 1e-5f);
}

TEST_F(CameraGLTest, FrameUndoesTheView) {
    CCamera camera(CVector3(-2, 1, 7), CVector3(0, 0, 0), CVector3(0, 1, 0));
    camera.applyView();
    // The frame is multiplied onto the view already loaded; as its inverse it must bring the
    // matrix back to identity.
    camera.applyFrame();
    CVector3 p = modelView(CVector3(1, 2, 3));
    EXPECT_NEAR(1.0f, p.x, 1e-5f);
    EXPECT_NEAR(2.0f, p.y, 1e-5f);
    EXPECT_NEAR(3.0f, p.z, 1e-5f);
}

TEST_F(CameraGLTest, ProjectionAndViewportReachOpenGL) {
    CProjection perspective;
    perspective.apply();
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
    float m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // m[5] is the cotangent of half the vertical angle: 22.5 degrees give about 2.414.
    EXPECT_NEAR(1.0f / std::tan(22.5f * 3.14159265f / 180.0f), m[5], 1e-5f);
    EXPECT_NEAR(-1.0f, m[11], 1e-6f);

    CProjection ortho;
    ortho.orthographic = true;
    ortho.orthoLeft = -2;
    ortho.orthoRight = 2;
    ortho.apply();
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // The x scale is 2 / (right - left), here 2 / 4.
    EXPECT_NEAR(0.5f, m[0], 1e-6f);
    EXPECT_NEAR(1.0f, m[15], 1e-6f);

    CViewport viewport;
    viewport.set(1, 2, 30, 40);
    viewport.apply();
    GLint rect[4];
    glGetIntegerv(GL_VIEWPORT, rect);
    EXPECT_EQ(1, rect[0]);
    EXPECT_EQ(2, rect[1]);
    EXPECT_EQ(30, rect[2]);
    EXPECT_EQ(40, rect[3]);
    // The viewport belongs to the GL context and outlives the local object, so it is set back
    // here.
    glViewport(0, 0, kWidth, kHeight);
}

}  // namespace
