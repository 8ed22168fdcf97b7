/*
 * Checks the vector and matrix arithmetic under the cameras, with emphasis on storage order and
 * degenerate input. The 3x3 matrix is stored row by row, while the 4x4 matrix takes those rows as
 * the columns of OpenGL's layout. Zero vectors and singular matrices have defined results, so
 * callers get no NaN from them. The printed text is compared through a stream in memory.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "camera/cmatrix3.h"
#include "camera/cmatrix4.h"
#include "camera/cvector3.h"

namespace {

using zelvanor::CMatrix3;
using zelvanor::CMatrix4;
using zelvanor::CVector3;

template <typename Printable>
std::string printed(const Printable& p) {
    // open_memstream allocates the buffer. Pointer and size are valid only after the stream is
    // flushed or closed, so fclose comes before the string is built, and the memory is released
    // with free.
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    p.print(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST(NavigationMathTest, NormalizeHasNoThresholdButKeepsZero) {
    // The squared length 1e-16 still fits a float, so even this vector must reach length 1. A
    // cutoff for small lengths would leave it unchanged.
    CVector3 tiny(1e-8f, 0, 0);
    tiny.normalize();
    EXPECT_FLOAT_EQ(1.0f, tiny.x);
    EXPECT_EQ(0.0f, tiny.y);
    EXPECT_EQ(0.0f, tiny.z);

    CVector3 zero;
    zero.normalize();
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.y);
    EXPECT_EQ(0.0f, zero.z);
}

TEST(NavigationMathTest, CrossFollowsTheRightHandRule) {
    CVector3 z = CVector3::cross(CVector3(1, 0, 0), CVector3(0, 1, 0));
    EXPECT_EQ(0.0f, z.x);
    EXPECT_EQ(0.0f, z.y);
    EXPECT_EQ(1.0f, z.z);
    EXPECT_EQ(32.0f, CVector3::dot(CVector3(1, 2, 3), CVector3(4, 5, 6)));
    CVector3 q = CVector3(2, 4, 6) / 2.0f - CVector3(1, 1, 1);
    EXPECT_EQ(0.0f, q.x);
    EXPECT_EQ(1.0f, q.y);
    EXPECT_EQ(2.0f, q.z);
}

TEST(NavigationMathTest, FromVectorsPlacesColumnsOrRows) {
    CVector3 a(1, 2, 3), b(4, 5, 6), c(7, 8, 9);
    CMatrix3 columns;
    columns.fromVectors(a, b, c, false);
    // The first three elements are the first row: one component from each vector when they are
    // placed as columns.
    const float expectedColumns[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    CMatrix3 rows;
    rows.fromVectors(a, b, c, true);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expectedColumns[i], columns[i]) << i;
        EXPECT_EQ(static_cast<float>(i + 1), rows[i]) << i;
    }
}

TEST(NavigationMathTest, InverseOfOrthonormalColumnsHasThemAsRows) {
    // s is the square root of one half, which makes a, b and c perpendicular unit vectors; the
    // inverse is then the transpose.
    const float s = 0.70710678f;
    CVector3 a(s, 0, -s), b(0, 1, 0), c(s, 0, s);
    CMatrix3 m;
    m.fromVectors(a, b, c, false);
    CMatrix3 inv = m.inverse();
    CMatrix3 rows;
    rows.fromVectors(a, b, c, true);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(rows[i], inv[i], 1e-6f) << i;
}

TEST(NavigationMathTest, InverseOfGeneralMatrixAndSingularFallback) {
    CMatrix3 m;
    m.fromVectors(CVector3(2, 0, 1), CVector3(1, 3, 0), CVector3(0, 1, 4), true);
    // Expansion along the first row: 2 * (3 * 4 - 0 * 1) + 1 * (1 * 1 - 3 * 0) = 25.
    EXPECT_FLOAT_EQ(2 * 12 + 1 * 1, m.determinant());
    CMatrix3 inv = m.inverse();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sum = 0;
            for (int k = 0; k < 3; ++k) sum += m[r * 3 + k] * inv[k * 3 + c];
            EXPECT_NEAR(r == c ? 1.0f : 0.0f, sum, 1e-6f);
        }
    }

    CMatrix3 singular;
    // The second row is twice the first, so the determinant is 0 and inverse() returns the
    // identity. Indices 0, 4 and 8 are its diagonal.
    singular.fromVectors(CVector3(1, 2, 3), CVector3(2, 4, 6), CVector3(0, 0, 1), true);
    CMatrix3 fallback = singular.inverse();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(i % 4 == 0 ? 1.0f : 0.0f, fallback[i]);
}

TEST(NavigationMathTest, RotationRowsBecomeColumnsBesideThePosition) {
    CMatrix3 r;
    for (int i = 0; i < 9; ++i) r[i] = static_cast<float>(i + 1);
    CMatrix4 m;
    m[3] = 5;  // must be cleared
    m.fromRotationAndPosition(r, CVector3(10, 11, 12));
    // Each row of r fills the first three of four elements, the fourth is 0, and the position
    // follows at 12 to 14 with a closing 1.
    const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(expected[i], m[i]) << i;
}

TEST(NavigationMathTest, PrintFormats) {
    const std::string dashes(47, '-');
    EXPECT_EQ("Vec3(1.000000, -2.500000, 0.000000)", printed(CVector3(1, -2.5f, 0)));
    EXPECT_EQ(dashes + "\n1.000000\t0.000000\t0.000000\t\n0.000000\t1.000000\t0.000000\t\n" +
                  "0.000000\t0.000000\t1.000000\t\n",
              printed(CMatrix3()));
    CMatrix4 m;
    m[12] = 7;
    std::string text = printed(m);
    // 85 characters are the 47 dashes, a line break, four numbers of nine characters with their
    // tabs, and another line break.
    EXPECT_EQ(dashes + "\n1.000000\t0.000000\t0.000000\t0.000000\t\n", text.substr(0, 85));
    EXPECT_NE(std::string::npos, text.find("\n7.000000\t0.000000\t0.000000\t1.000000\t\n"));
}

}  // namespace
