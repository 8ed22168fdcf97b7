/*
 * Checks how a camera turns position, direction and up into view and projection matrices.
 * setCamera normalises the axes and places the transform, the view is derived from that transform
 * plus the walking lift and eye shift, and the projection from angle, near, far and the viewport's
 * shape. Points with known places in view space, and textbook matrix entries, serve as the
 * expected values.
 */
#include "scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "math/mat4.h"

namespace {

using zelvanor::Viewport;
using zelvanor::math::Mat4;
using zelvanor::math::Vec3;
using zelvanor::scene::Camera;

// For results that pass through roots or sums and may be off by rounding; values that must be
// exact are compared with EXPECT_EQ.
void expectNear(const Vec3& expected, const Vec3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
    EXPECT_NEAR(expected.z, actual.z, 1e-5f);
}

// The point is taken by value because transformPoint changes it in place.
Vec3 apply(const Mat4& m, Vec3 p) {
    m.transformPoint(p);
    return p;
}

TEST(CameraTest, ConstructionValuesAndFixedName) {
    Camera camera("MainCamera");
    // The name given at construction is final, so this call must have no effect.
    camera.setName("other");
    EXPECT_EQ("MainCamera", camera.getName());
    EXPECT_FALSE(camera.walking);
    EXPECT_TRUE(camera.isActive());
    EXPECT_EQ(Vec3(0, 0, -1), camera.getDirection());
    EXPECT_EQ(Vec3(0, 1, 0), camera.getUp());
    EXPECT_FLOAT_EQ(0.1f, camera.getNear());
    EXPECT_FLOAT_EQ(1000.0f, camera.getFar());
    ASSERT_NE(nullptr, camera.getTransform());
}

TEST(CameraTest, SetCameraOrthonormalisesAndPlacesTheTransform) {
    Camera camera("c");
    // Direction and up have lengths 2 and 3 on purpose; both come back with length 1, and right is
    // direction cross up, (1, 0, 0).
    camera.setCamera(Vec3(1, 2, 3), Vec3(0, 0, -2), Vec3(0, 3, 0));
    EXPECT_EQ(Vec3(0, 0, -1), camera.getDirection());
    EXPECT_EQ(Vec3(0, 1, 0), camera.getUp());
    EXPECT_EQ(Vec3(1, 0, 0), camera.getRight());
    EXPECT_EQ(Vec3(1, 2, 3), camera.getTransform()->getTranslation());
}

TEST(CameraTest, WalkingLiftsTheEyeAndLeavesTheBodyAlone) {
    Camera camera("c");
    // Set before setCamera, so that the eye is already lifted when the camera is placed.
    camera.walking = true;
    camera.setCamera(Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0));
    expectNear(Vec3(0, 0.85f, 0), camera.getPosition());
    EXPECT_EQ(Vec3(0, 0, 0), camera.getTransform()->getTranslation());

    camera.getTransform()->setTranslation(5, 2, 5);
    // The view is requested after the body has moved and before the eye is read. The lift expected
    // here is 1.35 above the body, 2 + 1.35 = 3.35, not the 0.85 seen right after setCamera.
    camera.getViewTransform();
    expectNear(Vec3(5, 3.35f, 5), camera.getPosition());
    EXPECT_EQ(Vec3(5, 2, 5), camera.getTransform()->getTranslation());
}

TEST(CameraTest, ViewMatrixAndEyeShift) {
    Camera camera("c");
    camera.setCamera(Vec3(0, 0, 5), Vec3(0, 0, -1), Vec3(0, 1, 0));
    // Copied, so that it can be compared with the view after the shift.
    Mat4 view = *camera.getViewTransform()->getMatrix();
    expectNear(Vec3(0, 0, -5), apply(view, Vec3(0, 0, 0)));

    camera.setEyeShift(0.035f);
    Mat4 shifted = *camera.getViewTransform()->getMatrix();
    // The eye moves to its right, so the world moves left by the same amount in view space.
    expectNear(Vec3(-0.035f, 0, -5), apply(shifted, Vec3(0, 0, 0)));
    // Only the translation may differ; the upper 3 x 3 part, the rotation, must stay the same.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) EXPECT_FLOAT_EQ(view.get(c, r), shifted.get(c, r));
    }
}

// The view turns what lies ahead onto -z, the camera's right onto +x and its up onto +y.
TEST(CameraTest, ViewMatrixTurnsTheCameraFrameOntoTheAxes) {
    // Sine and cosine of 45 degrees. For a camera looking along (0, -1, -1) its own up is (0, h,
    // -h), and (0, -2h, -2h) lies two units ahead.
    const float h = std::sqrt(0.5f);
    struct Case {
        Vec3 position, direction, point, expected;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, -2}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 3}, {3, 0, 0}},
        {{1, 2, 3}, {0, 0, 1}, {1, 2, 7}, {0, 0, -4}},
        {{1, 2, 3}, {0, 0, 1}, {0, 2, 3}, {1, 0, 0}},
        {{0, 0, 0}, {0, -1, -1}, {0, h, -h}, {0, 1, 0}},
        {{0, 0, 0}, {0, -1, -1}, {0, -2 * h, -2 * h}, {0, 0, -2}},
    };
    for (const Case& c : cases) {
        Camera camera("c");
        // The world's up is not perpendicular to the sloping direction, so setCamera has to
        // straighten it first.
        camera.setCamera(c.position, c.direction, Vec3(0, 1, 0));
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction.x << " " << c.direction.y
                                          << " " << c.direction.z);
        expectNear(c.expected, apply(*camera.getViewTransform()->getMatrix(), c.point));
    }
}

TEST(CameraTest, InverseViewUndoesTheView) {
    Camera camera("c");
    camera.setCamera(Vec3(3, -1, 7), Vec3(1, -0.5f, -2), Vec3(0, 1, 0));
    // multiply puts its argument on the right, so a point would pass through the view first and
    // then the inverse; together they must give the identity.
    Mat4 product = *camera.getInverseViewTransform()->getMatrix();
    product.multiply(*camera.getViewTransform()->getMatrix());
    EXPECT_TRUE(product.equals(Mat4(), 1e-5f));
}

TEST(CameraTest, PerspectiveFromTheViewportAspect) {
    Viewport viewport;
    viewport.setSize(1024, 768);
    Camera camera("c");
    camera.setViewport(&viewport);
    camera.setPerspective(60, 0.3f, 10000);
    const Mat4& p = *camera.getProjectionTransform()->getMatrix();
    // 60 degrees is the full vertical angle: 1 / tan 30 = 1.7320508. The horizontal entry is that
    // divided by the aspect 1024 / 768, giving 1.2990381.
    EXPECT_NEAR(1.7320508f, p.get(1, 1), 1e-6f);
    EXPECT_NEAR(1.2990381f, p.get(0, 0), 1e-6f);
    // Entries are addressed column first. This one copies -z into w, which makes the later
    // division shrink distant things.
    EXPECT_FLOAT_EQ(-1.0f, p.get(2, 3));
    EXPECT_FLOAT_EQ(0.0f, p.get(3, 3));
    EXPECT_FLOAT_EQ((10000 + 0.3f) / (0.3f - 10000), p.get(2, 2));
    EXPECT_FLOAT_EQ(0.3f * (2 * 10000.0f) / (0.3f - 10000), p.get(3, 2));

    // Changing far alone must rebuild the matrix and keep the near value set earlier.
    camera.setFar(100);
    EXPECT_FLOAT_EQ(0.3f, camera.getNear());
    EXPECT_FLOAT_EQ(100.3f / (0.3f - 100), camera.getProjectionTransform()->getMatrix()->get(2, 2));
}

TEST(CameraTest, PerspectiveWithoutViewportIsSquare) {
    Camera camera("c");
    const Mat4& p = *camera.getProjectionTransform()->getMatrix();
    // Equal scales on both axes mean an aspect of 1.
    EXPECT_FLOAT_EQ(p.get(1, 1), p.get(0, 0));
}

TEST(CameraTest, ViewProjectionIsProjectionTimesView) {
    Viewport viewport;
    viewport.setSize(100, 100);
    Camera camera("c");
    camera.setViewport(&viewport);
    camera.setCamera(Vec3(0, 0, 5), Vec3(0, 0, -1), Vec3(0, 1, 0));
    Mat4 expected = *camera.getProjectionTransform()->getMatrix();
    // Projection stands on the left, so points go through the view first; the reverse order would
    // give a different matrix.
    expected.multiply(*camera.getViewTransform()->getMatrix());
    EXPECT_TRUE(camera.getViewProjectionTransform()->getMatrix()->equals(expected));
}

}  // namespace
