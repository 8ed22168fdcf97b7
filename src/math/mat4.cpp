/*
 * Implements a 4x4 float matrix stored column by column, with element (column, row) at m[column *
 * 4 + row] and the translation in m[12] to m[14]. Points are column vectors, so after
 * a.multiply(b) the matrix b acts first. The operations that change a matrix work in place and
 * return it for chaining. The row helpers at the top serve invert().
 */
#include "math/mat4.h"

#include <cmath>
#include <utility>

#include "math/mathutil.h"

namespace zelvanor {
namespace math {

namespace {

void swapRows(Mat4& a, int rowA, int rowB) {
    for (int column = 0; column < 4; ++column) {
        const float kept = a.get(column, rowA);
        a.set(column, rowA, a.get(column, rowB));
        a.set(column, rowB, kept);
    }
}

void divideRow(Mat4& a, int row, float divisor) {
    for (int column = 0; column < 4; ++column) a.set(column, row, a.get(column, row) / divisor);
}

// row(target) -= row(source) * factor
void subtractRow(Mat4& a, int target, int source, float factor) {
    for (int column = 0; column < 4; ++column) {
        a.set(column, target, a.get(column, target) - a.get(column, source) * factor);
    }
}

// Among equal magnitudes the lower row wins.
int pivotRow(const Mat4& w, int column) {
    // Starts at the diagonal because the rows above already hold finished pivots; the largest
    // magnitude limits rounding errors in the division.
    int best = column;
    for (int row = column + 1; row < 4; ++row) {
        if (std::fabs(w.get(column, best)) < std::fabs(w.get(column, row))) best = row;
    }
    return best;
}

}  // namespace

Mat4::Mat4() {
    setIdentity();
}

Mat4 Mat4::translation(const Vec3& offset) {
    Mat4 moved;
    moved.set(3, 0, offset.x);
    moved.set(3, 1, offset.y);
    moved.set(3, 2, offset.z);
    return moved;
}

Mat4& Mat4::setIdentity() {
    // The diagonal lies at indices 0, 5, 10 and 15, the multiples of 5 below 16.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return *this;
}

Mat4& Mat4::copy(const Mat4& other) {
    *this = other;
    return *this;
}

// The caller owns the new matrix and must delete it.
Mat4* Mat4::clone() const {
    return new Mat4(*this);
}

Mat4& Mat4::multiply(const Mat4& other) {
    // Built aside so that other may alias this matrix.
    Mat4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += get(k, row) * other.get(column, k);
            result.set(column, row, sum);
        }
    }
    return copy(result);
}

Mat4& Mat4::add(const Mat4& other) {
    for (int i = 0; i < 16; ++i) m[i] += other.m[i];
    return *this;
}

// Scales all sixteen elements, the bottom row included. transformPoint() divides by w, so a
// nonzero s leaves its results the same apart from rounding.
Mat4& Mat4::scale(float s) {
    for (float& value : m) value *= s;
    return *this;
}

Mat4& Mat4::transpose() {
    for (int column = 0; column < 4; ++column) {
        // Starting past the diagonal swaps each pair once; visiting both halves would swap
        // everything back.
        for (int row = column + 1; row < 4; ++row) {
            std::swap(m[column * 4 + row], m[row * 4 + column]);
        }
    }
    return *this;
}

// Gauss-Jordan elimination: row steps that turn work into the identity are repeated on inverse,
// which ends as the result. A column without a nonzero pivot means the matrix is singular; it then
// becomes the identity, with no other sign of failure.
Mat4& Mat4::invert() {
    Mat4 work(*this);
    Mat4 inverse;
    for (int r = 0; r < 4; ++r) {
        const int s = pivotRow(work, r);
        if (work.get(r, s) == 0.0f) return setIdentity();
        swapRows(work, r, s);
        swapRows(inverse, r, s);
        // Kept in a local because dividing work's row turns this cell into 1 while inverse still
        // needs the old value; factor below is kept for the same reason.
        const float pivot = work.get(r, r);
        divideRow(work, r, pivot);
        divideRow(inverse, r, pivot);
        for (int l = 0; l < 4; ++l) {
            if (l == r) continue;
            const float factor = work.get(r, l);
            subtractRow(work, l, r, factor);
            subtractRow(inverse, l, r, factor);
        }
    }
    return copy(inverse);
}

void Mat4::transformPoint(Vec3& p) const {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Dividing by w makes projections work; for a matrix with bottom row 0 0 0 1, w is 1 and
    // nothing changes.
    const float k = 1.0f / w;
    p.set(x * k, y * k, z * k);
}

bool Mat4::equals(const Mat4& other, float tolerance) const {
    for (int i = 0; i < 16; ++i) {
        // The qualifier is needed because the member equals() hides the free function of that
        // name.
        if (!math::equals(m[i], other.m[i], tolerance)) return false;
    }
    return true;
}

}  // namespace math
}  // namespace zelvanor
