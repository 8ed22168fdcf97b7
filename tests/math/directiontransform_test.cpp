/*
 * Runs transformDirections over a table of matrices. Directions behave as surface normals:
 * translation has no effect, a non-uniform scale acts inversely, and the result has unit length
 * unless the input was zero. The matrix helpers change just the elements they need.
 */
#include "math/directiontransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zelvanor {
namespace math {
namespace {

Mat4 diagonal(float x, float y, float z) {
    Mat4 m;
    m.set(0, 0, x);
    m.set(1, 1, y);
    m.set(2, 2, z);
    return m;
}

// The column comes before the row in set: column 0 becomes (0, 1, 0), so x turns to y.
Mat4 quarterTurnZ() {
    Mat4 m;
    m.set(0, 0, 0);
    m.set(1, 0, -1);
    m.set(0, 1, 1);
    m.set(1, 1, 0);
    return m;
}

Mat4 moved(Mat4 m) {
    m.set(3, 0, 7);
    m.set(3, 1, -3);
    m.set(3, 2, 2);
    return m;
}

// The name becomes part of the test's name, so it must be unique and hold no spaces.
struct DirectionCase {
    const char* name;
    Mat4 matrix;
    Vec3 direction, expected;
};

class DirectionTransformTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(DirectionTransformTest, StaysAtRightAnglesToTheSurfaceAndUnitLong) {
    std::vector<Vec3> directions{GetParam().direction};
    transformDirections(GetParam().matrix, directions);
    const Vec3& got = directions[0];
    EXPECT_TRUE(got.equals(GetParam().expected, 1e-6f)) << got.x << " " << got.y << " " << got.z;
}

const float kHalfRoot2 = std::sqrt(0.5f);

// In the non-uniform case y is scaled by 1/4, not 4: (0.707, 0.707, 0) becomes (0.707, 0.177, 0),
// and normalising gives about (0.970, 0.243, 0). The flattened matrix has no inverse and the zero
// vector no length to divide by, yet both have a defined result.
INSTANTIATE_TEST_SUITE_P(
    Matrices, DirectionTransformTest,
    ::testing::Values(
        DirectionCase{"Identity", Mat4(), {0, 0, 1}, {0, 0, 1}},
        DirectionCase{"TranslationIsIgnored", moved(Mat4()), {0, 1, 0}, {0, 1, 0}},
        DirectionCase{"UniformScaleKeepsLength", diagonal(2, 2, 2), {1, 0, 0}, {1, 0, 0}},
        DirectionCase{"Rotation", moved(quarterTurnZ()), {1, 0, 0}, {0, 1, 0}},
        // A slope stretched along y gets flatter, so its normal tips towards x.
        DirectionCase{"NonUniformScale",
                      diagonal(1, 4, 1),
                      {kHalfRoot2, kHalfRoot2, 0},
                      Vec3(1, 0.25f, 0).normalized()},
        DirectionCase{"UnnormalisedInputComesOutUnit", diagonal(3, 3, 3), {0, 5, 0}, {0, 1, 0}},
        DirectionCase{"MirrorFlipsTheMirroredAxisOnly", diagonal(-1, 1, 1), {1, 0, 0}, {-1, 0, 0}},
        DirectionCase{"FlattenedKeepsTheFlatNormal", diagonal(1, 1, 0), {0, 0, 1}, {0, 0, 1}},
        DirectionCase{"ZeroStaysZero", diagonal(2, 3, 4), {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace math
}  // namespace zelvanor
