/*
 * Checks the scalar helpers and the arithmetic, length, normalization, comparison and cloning of
 * the three- and four-component vectors. Mutating calls change the vector in place and return it
 * for chaining, while normalized() and clone() leave their source alone. Comparisons run per
 * component, with an epsilon tolerance for the operators and an explicit one for equals(). The two
 * normalize() versions differ for tiny values, so each has its own test.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>

#include "math/mathutil.h"
#include "math/vec3.h"
#include "math/vec4.h"

namespace zelvanor {
namespace math {
namespace {

void expectVec3(const Vec3& expected, const Vec3& actual) {
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
}

TEST(MathUtilTest, EqualsHonoursToleranceAndEpsilon) {
    struct Case {
        float a, b, tolerance;
        bool expected;
    };
    // The bound is inclusive and a negative tolerance is replaced, not used by its size: -5 still
    // means FLT_EPSILON. NaN compares unequal even to itself, since a comparison with NaN is
    // false.
    const Case cases[] = {
        {1.0f, 1.0f, 0.0f, true},
        {1.0f, std::nextafter(1.0f, 2.0f), 0.0f, false},  // zero tolerance is exact
        {1.0f, 1.0f + FLT_EPSILON, -5.0f, true},          // any negative tolerance means epsilon
        {1.0f, 1.0f + 2 * FLT_EPSILON, -1.0f, false},
        {0.0f, 0.5f, 0.5f, true},  // the bound itself is inside
        {0.0f, 0.5f, 0.49f, false},
        {-2.0f, 2.0f, 3.0f, false},
        {NAN, NAN, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b << " within " << c.tolerance);
        EXPECT_EQ(c.expected, equals(c.a, c.b, c.tolerance));
    }
}

TEST(MathUtilTest, DegreesToRadians) {
    // EXPECT_EQ allows no rounding slack, so the result must be the float nearest to the
    // double-precision value.
    EXPECT_EQ(static_cast<float>(M_PI), degreesToRadians(180));
    EXPECT_EQ(static_cast<float>(M_PI / 2), degreesToRadians(90));
    EXPECT_EQ(0.0f, degreesToRadians(0));
    EXPECT_EQ(static_cast<float>(-M_PI / 4), degreesToRadians(-45));
}

TEST(Vec3Test, DefaultIsZero) {
    const Vec3 v;
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(0.0f, v.y);
    EXPECT_EQ(0.0f, v.z);
}

TEST(Vec3Test, ArraysArePackedFloatTriples) {
    const Vec3 vertices[2] = {{1, 2, 3}, {4, 5, 6}};
    // Walks both vectors as six floats in a row. Padding or a virtual table pointer in Vec3 would
    // move the second vector's x away from floats[3].
    const float* floats = &vertices[0].x;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(static_cast<float>(i + 1), floats[i]);
}

TEST(Vec3Test, InPlaceArithmeticChains) {
    Vec3 v(1, 2, 3);
    // Runs (1, 2, 3) to (2, 3, 4), then (4, 6, 8), then (4, 4, 4). If add() returned a copy, v
    // itself would stop at (2, 3, 4).
    v.add(Vec3(1, 1, 1)).scale(2).subtract(Vec3(0, 2, 4));
    expectVec3(Vec3(4, 4, 4), v);
    v.negate();
    expectVec3(Vec3(-4, -4, -4), v);
    v.divide(8);
    expectVec3(Vec3(-0.5f, -0.5f, -0.5f), v);

    Vec3 w(2, 4, 6);
    ((w += Vec3(2, 0, 0)) -= Vec3(0, 0, 2)) *= 0.5f;
    expectVec3(Vec3(2, 2, 2), w);
    w /= 4;
    expectVec3(Vec3(0.5f, 0.5f, 0.5f), w);
}

TEST(Vec3Test, LengthsDistanceDot) {
    const Vec3 v(2, 3, 6);
    EXPECT_FLOAT_EQ(7.0f, v.length());
    EXPECT_FLOAT_EQ(49.0f, v.lengthSquared());
    // The difference is (2, 3, 6), whose squares sum to 49.
    EXPECT_FLOAT_EQ(7.0f, Vec3(1, 1, 1).distance(Vec3(3, 4, 7)));
    EXPECT_FLOAT_EQ(32.0f, Vec3(1, 2, 3).dot(Vec3(4, 5, 6)));
}

TEST(Vec3Test, CrossIsRightHandedAndOrdered) {
    expectVec3(Vec3(0, 0, 1), Vec3(1, 0, 0).cross(Vec3(0, 1, 0)));
    // Swapping the operands flips the sign.
    expectVec3(Vec3(0, 0, -1), Vec3(0, 1, 0).cross(Vec3(1, 0, 0)));
    expectVec3(Vec3(-3, 6, -3), Vec3(1, 2, 3).cross(Vec3(4, 5, 6)));
}

TEST(Vec3Test, NormalizeLeavesNearZeroVectorsAlone) {
    struct Case {
        Vec3 input, expected;
    };
    // Vectors of length about 1e-8 stay as they are instead of being blown up to unit length, and
    // zero avoids a division by zero. A length of 1e-3 is still normalized, so the cutoff lies
    // between the two.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-8f, 0, 0}, {1e-8f, 0, 0}},
        {{0, -1e-8f, 1e-8f}, {0, -1e-8f, 1e-8f}},
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{0, 0, -2}, {0, 0, -1}},
        {{1e-3f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        Vec3 v = c.input;
        v.normalize();
        EXPECT_FLOAT_EQ(c.expected.x, v.x);
        EXPECT_FLOAT_EQ(c.expected.y, v.y);
        EXPECT_FLOAT_EQ(c.expected.z, v.z);
    }
}

TEST(Vec3Test, NormalizedLeavesTheOriginal) {
    const Vec3 v(0, 5, 0);
    expectVec3(Vec3(0, 1, 0), v.normalized());
    expectVec3(Vec3(0, 5, 0), v);
}

TEST(Vec3Test, EqualityIsTolerant) {
    // Floats near 3 lie about 2.4e-7 apart, so this sum rounds back to 3; the next line is where
    // the tolerance decides.
    EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1, 2, 3 + 1e-8f));
    // A difference of exactly FLT_EPSILON still counts as equal, in either direction; twice that
    // does not.
    EXPECT_TRUE(Vec3(0, 0, 0) == Vec3(FLT_EPSILON, -FLT_EPSILON, 0));
    EXPECT_TRUE(Vec3(0, 0, 0) != Vec3(0, 0, 2 * FLT_EPSILON));
    EXPECT_TRUE(Vec3(1, 2, 3) != Vec3(1, 2.001f, 3));
    EXPECT_TRUE(Vec3(1, 2, 3).equals(Vec3(1.01f, 1.99f, 3), 0.02f));
    // With tolerance 0, even the next representable float is different.
    EXPECT_FALSE(Vec3(1, 2, 3).equals(Vec3(1, 2, std::nextafter(3.0f, 4.0f)), 0));
}

TEST(Vec3Test, CloneIsAnIndependentCopy) {
    Vec3 v(1, 2, 3);
    // clone() returns a heap object that the caller owns.
    std::unique_ptr<Vec3> copy(v.clone());
    v.set(7, 8, 9);
    expectVec3(Vec3(1, 2, 3), *copy);
}

TEST(Vec4Test, ArithmeticCoversW) {
    Vec4 v(1, 2, 3, 4);
    // Runs to (2, 3, 4, 5), (4, 6, 8, 10), (4, 6, 8, 0) and then the negated values. Negating w
    // may leave -0, which still equals 0 at tolerance 0.
    v.add(Vec4(1, 1, 1, 1)).scale(2).subtract(Vec4(0, 0, 0, 10)).negate();
    EXPECT_TRUE(v.equals(Vec4(-4, -6, -8, 0), 0));
    v /= -2;
    EXPECT_TRUE(v == Vec4(2, 3, 4, 0));
    EXPECT_FLOAT_EQ(2.0f, Vec4(1, 1, 1, 1).length());
    EXPECT_FLOAT_EQ(4.0f, Vec4(1, 1, 1, 1).lengthSquared());
    // The points differ in w alone, so a distance that skipped w would be 0.
    EXPECT_FLOAT_EQ(2.0f, Vec4(1, 1, 1, 1).distance(Vec4(1, 1, 1, 3)));
    EXPECT_TRUE(Vec4(0, 0, 0, 1) != Vec4(0, 0, 0, 1.001f));
}

TEST(Vec4Test, NormalizeClearsTinyComponents) {
    // Plain division by the length 5 would leave z at 2e-10. The exact check below requires it to
    // be cleared to 0, unlike Vec3, which keeps a tiny vector's components.
    Vec4 v(3, 4, 1e-9f, 0);
    v.normalize();
    EXPECT_FLOAT_EQ(0.6f, v.x);
    EXPECT_FLOAT_EQ(0.8f, v.y);
    EXPECT_EQ(0.0f, v.z);
    EXPECT_EQ(0.0f, v.w);

    // w counts towards the length, so this vector has length 2 and keeps its sign when normalized.
    Vec4 onlyW(0, 0, 0, -2);
    onlyW.normalize();
    EXPECT_TRUE(onlyW.equals(Vec4(0, 0, 0, -1), 0));

    // A zero vector must stay zero; dividing by its length would give NaN.
    Vec4 zero;
    zero.normalize();
    EXPECT_TRUE(zero.equals(Vec4(), 0));

    const Vec4 kept(0, 2, 0, 0);
    EXPECT_TRUE(kept.normalized().equals(Vec4(0, 1, 0, 0), 0));
    EXPECT_TRUE(kept.equals(Vec4(0, 2, 0, 0), 0));
}

TEST(Vec4Test, CloneIsAnIndependentCopy) {
    Vec4 v(1, 2, 3, 4);
    std::unique_ptr<Vec4> copy(v.clone());
    v.set(0, 0, 0, 0);
    EXPECT_TRUE(copy->equals(Vec4(1, 2, 3, 4), 0));
}

}  // namespace
}  // namespace math
}  // namespace zelvanor
