/*
 * Checks a 4x4 float matrix whose accessors take column before row and whose elements lie column
 * after column. Operations such as multiply, transpose and invert change the matrix in place;
 * multiply puts its argument on the right, so the argument acts on a point first. Where the
 * numbers are exact in float the tolerance is 0, elsewhere a small one allows for rounding.
 */
#include "math/mat4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zelvanor {
namespace math {
namespace {

using Rows = float[4][4];

// Written the way matrices are printed in books, row by row.
Mat4 fromRows(const Rows& rows) {
    Mat4 m;
    for (int row = 0; row < 4; ++row) {
        // The column goes first in set, so the indices swap here; passing them straight would
        // build the transpose.
        for (int column = 0; column < 4; ++column) m.set(column, row, rows[row][column]);
    }
    return m;
}

Mat4 translation(float x, float y, float z) {
    Mat4 m;
    m.set(3, 0, x);
    m.set(3, 1, y);
    m.set(3, 2, z);
    return m;
}

Mat4 scaling(float s) {
    Mat4 m;
    m.set(0, 0, s);
    m.set(1, 1, s);
    m.set(2, 2, s);
    return m;
}

// Quarter turn about z: x goes to y.
Mat4 quarterTurnZ() {
    const Rows rows = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    return fromRows(rows);
}

void expectVec3(const Vec3& expected, const Vec3& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-6);
    EXPECT_NEAR(expected.y, actual.y, 1e-6);
    EXPECT_NEAR(expected.z, actual.z, 1e-6);
}

TEST(Mat4Test, DefaultIsIdentityStoredColumnMajor) {
    Mat4 m;
    // The diagonal lies at 0, 5, 10 and 15, the multiples of 5. In general the index is column * 4
    // + row, so (3, 0) is 12 and (2, 1) is 9.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, m.data()[i]) << i;
    m.set(3, 0, 7);
    m.set(0, 3, 9);
    m.set(2, 1, 5);
    EXPECT_EQ(7.0f, m.data()[12]);
    EXPECT_EQ(9.0f, m.data()[3]);
    EXPECT_EQ(5.0f, m.data()[9]);
    EXPECT_EQ(5.0f, m.get(2, 1));
    m.setIdentity();
    EXPECT_TRUE(m.equals(Mat4(), 0));
}

// Scaling times translation moves the origin to x = 1 and then doubles that to 2. The other way
// round, (1, 1, 1) is doubled to (2, 2, 2) and then moved to (3, 2, 2).
TEST(Mat4Test, RightHandFactorActsFirst) {
    Mat4 m = scaling(2);
    m.multiply(translation(1, 0, 0));
    Vec3 origin;
    m.transformPoint(origin);
    expectVec3(Vec3(2, 0, 0), origin);

    Mat4 n = translation(1, 0, 0);
    n.multiply(scaling(2));
    Vec3 p(1, 1, 1);
    n.transformPoint(p);
    expectVec3(Vec3(3, 2, 2), p);
}

TEST(Mat4Test, ProductOfGeneralMatrices) {
    const Rows a = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    const Rows b = {{2, 0, 0, 1}, {0, 1, 0, 0}, {1, 0, 3, 0}, {0, 0, 0, 1}};
    // The first element by hand: 1*2 + 2*0 + 3*1 + 4*0 = 5.
    const Rows product = {{5, 2, 9, 5}, {17, 6, 21, 13}, {29, 10, 33, 21}, {41, 14, 45, 29}};
    Mat4 m = fromRows(a);
    m.multiply(fromRows(b));
    EXPECT_TRUE(m.equals(fromRows(product), 0));
}

TEST(Mat4Test, MultiplyBySelfSquares) {
    // A quarter turn about z after a step along x; applied twice: a half turn, moved by (1, 1, 0).
    Mat4 a = translation(1, 0, 0);
    a.multiply(quarterTurnZ());
    Mat4 square = a;
    // The argument is the matrix being overwritten, so multiply must not read elements it has
    // already replaced.
    square.multiply(square);
    const Rows expected = {{-1, 0, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_TRUE(square.equals(fromRows(expected), 0));
}

TEST(Mat4Test, AddScaleTranspose) {
    Mat4 m;
    for (int i = 0; i < 16; ++i) m.data()[i] = static_cast<float>(i);
    Mat4 t = m;
    t.transpose();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) EXPECT_EQ(m.get(row, column), t.get(column, row));
    }
    t.transpose();
    EXPECT_TRUE(t.equals(m, 0));

    m.add(Mat4()).scale(2);
    // Element 5 holds 5, gains 1 from the identity and is doubled to 12.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(2.0f * (i + (i % 5 == 0 ? 1 : 0)), m.data()[i]) << i;
}

TEST(Mat4Test, CopyAndCloneAreIndependent) {
    Mat4 source = translation(1, 2, 3);
    Mat4 target;
    target.copy(source);
    // The caller owns the object that clone returns, so it goes straight into a unique_ptr.
    std::unique_ptr<Mat4> clone(source.clone());
    source.setIdentity();
    EXPECT_TRUE(target.equals(translation(1, 2, 3), 0));
    EXPECT_TRUE(clone->equals(translation(1, 2, 3), 0));
}

TEST(Mat4Test, EqualsUsesToleranceOnEveryElement) {
    Mat4 a;
    Mat4 b;
    b.set(3, 3, 1.001f);
    // A tolerance of -1 selects a built-in one, which lies between 1e-8 and 1e-3; 0 demands exact
    // equality.
    EXPECT_FALSE(a.equals(b, -1));
    EXPECT_TRUE(a.equals(b, 0.01f));
    b.set(3, 3, 1);
    b.set(0, 2, 1e-8f);
    EXPECT_TRUE(a.equals(b, -1));
    EXPECT_FALSE(a.equals(b, 0));
}

// The inputs include a largest pivot below the diagonal, a diagonal of zeros and a last row other
// than 0 0 0 1. The inverse has to work from both sides.
TEST(Mat4Test, InverseTimesOriginalIsIdentity) {
    const Rows largestPivotInRow2 = {{1, 2, 0, 1}, {2, 1, 3, 0}, {5, 0, 1, 2}, {0, 1, 1, 1}};
    const Rows zeroDiagonal = {{0, 3, 1, 0}, {2, 0, 0, 1}, {0, 1, 0, 4}, {1, 0, 5, 0}};
    const Rows affine = {{0, -2, 0, 5}, {2, 0, 0, -1}, {0, 0, 2, 3}, {0, 0, 0, 1}};
    const Rows perspective = {{1.5f, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, -1.2f, -2.2f}, {0, 0, -1, 0}};
    const Rows* cases[] = {&largestPivotInRow2, &zeroDiagonal, &affine, &perspective};
    for (const Rows* rows : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (rows - cases[0]));
        const Mat4 original = fromRows(*rows);
        Mat4 inverse = original;
        inverse.invert();
        Mat4 left = original;
        left.multiply(inverse);
        EXPECT_TRUE(left.equals(Mat4(), 1e-5f));
        Mat4 right = inverse;
        right.multiply(original);
        EXPECT_TRUE(right.equals(Mat4(), 1e-5f));
    }
}

TEST(Mat4Test, InverseOfScaledPermutationIsExact) {
    // No diagonal element can serve as pivot without a row exchange.
    const Rows rows = {{0, 2, 0, 0}, {0, 0, 4, 0}, {8, 0, 0, 0}, {0, 0, 0, 1}};
    // The entries are powers of two, so 1/2, 1/4 and 1/8 are exact. Each goes to the mirrored
    // place: 2 at row 0, column 1 gives 0.5 at row 1, column 0.
    const Rows expected = {{0, 0, 0.125f, 0}, {0.5f, 0, 0, 0}, {0, 0.25f, 0, 0}, {0, 0, 0, 1}};
    Mat4 m = fromRows(rows);
    m.invert();
    EXPECT_TRUE(m.equals(fromRows(expected), 0));
}

// A matrix without an inverse has to end as exactly the identity, not half reduced and not with
// its old elements.
TEST(Mat4Test, SingularMatrixBecomesIdentity) {
    const Rows zero = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const Rows zeroColumn = {{1, 2, 0, 4}, {5, 6, 0, 8}, {9, 1, 0, 2}, {3, 4, 0, 5}};
    // Row 1 is twice row 0: column 1 runs out of pivots after the first step.
    const Rows dependentRows = {{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const Rows* cases[] = {&zero, &zeroColumn, &dependentRows};
    for (const Rows* rows : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (rows - cases[0]));
        Mat4 m = fromRows(*rows);
        m.invert();
        EXPECT_TRUE(m.equals(Mat4(), 0));
    }
}

TEST(Mat4Test, TransformPoint) {
    struct Case {
        Mat4 matrix;
        Vec3 point, expected;
    };
    const Rows perspective = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}};
    const Rows scaledW = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 4}};
    // The result is divided by the transformed w: a w of 4 turns (4, 8, 12) into (1, 2, 3). For
    // the affine matrices w stays 1 and the division changes nothing.
    const Case cases[] = {
        {translation(1, -2, 3), {1, 1, 1}, {2, -1, 4}},
        {quarterTurnZ(), {1, 2, 3}, {-2, 1, 3}},
        {scaling(3), {1, -1, 2}, {3, -3, 6}},
        {fromRows(perspective), {2, 4, -2}, {1, 2, -1}},  // w' = -z = 2
        {fromRows(scaledW), {4, 8, 12}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        Vec3 p = c.point;
        c.matrix.transformPoint(p);
        expectVec3(c.expected, p);
    }
}

}  // namespace
}  // namespace math
}  // namespace zelvanor
