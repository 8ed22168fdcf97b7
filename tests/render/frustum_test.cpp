#include "render/frustum.h"

#include <gtest/gtest.h>

#include "geometry/boundingbox.h"
#include "math/mat4.h"

namespace {

using zelvanor::geometry::BoundingBox;
using zelvanor::math::Mat4;
using zelvanor::math::Vec3;
using zelvanor::render::Frustum;

// With the identity as projection x modelview the view volume is the cube -1..1 on every axis.
TEST(FrustumTest, BoxAgainstUnitCube) {
    Mat4 identity;
    Frustum frustum;
    frustum.extractPlanes(identity.data());
    struct Case {
        Vec3 min, max;
        int expected;
    } cases[] = {
        {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Frustum::kInside},
        {{0.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}, Frustum::kIntersecting},
        {{-0.5f, 0.9f, -0.5f}, {0.5f, 3.0f, 0.5f}, Frustum::kIntersecting},
        {{-3.0f, -3.0f, -3.0f}, {3.0f, 3.0f, 3.0f}, Frustum::kIntersecting},
        {{1.5f, -0.5f, -0.5f}, {2.5f, 0.5f, 0.5f}, Frustum::kOutside},
        {{-0.5f, -0.5f, -9.0f}, {0.5f, 0.5f, -1.5f}, Frustum::kOutside},
        // Touching a plane from inside counts as inside; the positive vertex on it as crossing.
        {{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}, Frustum::kInside},
        {{1.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.5f}, Frustum::kIntersecting},
    };
    for (const Case& c : cases) {
        BoundingBox box(c.min, c.max);
        EXPECT_EQ(c.expected, frustum.testBox(&box)) << c.min.x << "," << c.min.y << "," << c.min.z;
    }
}

TEST(FrustumTest, PlanesAreNormalisedAndInOrder) {
    // Scaling the whole matrix must not change the planes once they are normalised.
    Mat4 m;
    m.scale(4.0f);
    m.set(3, 0, -20.0f);  // x' = 4x - 20: the volume is x in 4..6
    Frustum frustum;
    frustum.extractPlanes(m.data());
    EXPECT_NEAR(1.0f, frustum.getPlane(Frustum::kLeft).normal.length(), 1e-6f);
    EXPECT_NEAR(-1.0f, frustum.getPlane(Frustum::kRight).normal.x, 1e-6f);
    EXPECT_NEAR(1.0f, frustum.distance(Frustum::kLeft, Vec3(5.0f, 0, 0)), 1e-5f);
    EXPECT_NEAR(-1.0f, frustum.distance(Frustum::kTop, Vec3(0, 2.0f, 0)), 1e-5f);
    EXPECT_NEAR(0.5f, frustum.distance(Frustum::kFar, Vec3(0, 0, 0.5f)), 1e-5f);
    BoundingBox inside(Vec3(4.5f, 0, 0), Vec3(5.5f, 0.1f, 0.1f));
    BoundingBox outside(Vec3(0, 0, 0), Vec3(1, 0.1f, 0.1f));
    EXPECT_EQ(Frustum::kInside, frustum.testBox(&inside));
    EXPECT_EQ(Frustum::kOutside, frustum.testBox(&outside));
}

}  // namespace
