#pragma once

#include <type_traits>

#include "math/vec3.h"

namespace zelvanor {
namespace math {

// A 4x4 matrix as OpenGL takes it: column-major, element (column, row) at index column * 4 + row,
// translation at indices 12 to 14. Points are column vectors (p' = M * p).
class Mat4 {
public:
    // The identity.
    Mat4();
    // The identity moved by offset.
    static Mat4 translation(const Vec3& offset);

    Mat4& setIdentity();
    float get(int column, int row) const { return m[column * 4 + row]; }
    void set(int column, int row, float value) { m[column * 4 + row] = value; }
    float* data() { return m; }
    const float* data() const { return m; }

    Mat4& copy(const Mat4& other);
    Mat4* clone() const;

    // this = this * other; other may be this matrix itself.
    Mat4& multiply(const Mat4& other);
    Mat4& add(const Mat4& other);
    Mat4& scale(float s);
    Mat4& transpose();
    // Gauss-Jordan with partial pivoting; a singular matrix becomes the identity.
    Mat4& invert();

    // p = M * (p, 1), divided by the resulting w.
    void transformPoint(Vec3& p) const;

    bool equals(const Mat4& other, float tolerance = -1.0f) const;

private:
    float m[16];
};

static_assert(sizeof(Mat4) == 16 * sizeof(float), "Mat4 must be 16 contiguous floats");
static_assert(std::is_standard_layout<Mat4>::value, "Mat4 is handed to OpenGL as raw floats");
static_assert(std::is_trivially_copyable<Mat4>::value, "Mat4 is copied as raw bytes");

}  // namespace math
}  // namespace zelvanor
