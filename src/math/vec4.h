#pragma once

#include <cstddef>
#include <type_traits>

namespace zelvanor {
namespace math {

// Four packed floats, used for colours and homogeneous values.
class Vec4 {
public:
    float x;
    float y;
    float z;
    float w;

    Vec4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    Vec4& set(float x, float y, float z, float w);
    Vec4& add(const Vec4& v);
    Vec4& subtract(const Vec4& v);
    Vec4& negate();
    Vec4& scale(float s);
    Vec4& divide(float s);
    // Besides dividing by the length, clears components that end up below kEpsilon.
    Vec4& normalize();

    Vec4& operator+=(const Vec4& v) { return add(v); }
    Vec4& operator-=(const Vec4& v) { return subtract(v); }
    Vec4& operator*=(float s) { return scale(s); }
    Vec4& operator/=(float s) { return divide(s); }

    // Over all four components, w included.
    float length() const;
    float lengthSquared() const;
    float distance(const Vec4& v) const;
    Vec4 normalized() const;

    bool equals(const Vec4& v, float tolerance = -1.0f) const;
    bool operator==(const Vec4& v) const { return equals(v, -1.0f); }
    bool operator!=(const Vec4& v) const { return !equals(v, -1.0f); }

    Vec4* clone() const;
};

static_assert(sizeof(Vec4) == 16, "Vec4 must be four packed floats");
static_assert(std::is_standard_layout<Vec4>::value, "Vec4 must be standard layout");
static_assert(std::is_trivially_copyable<Vec4>::value, "Vec4 is copied as raw bytes");
static_assert(offsetof(Vec4, w) == 12, "Vec4 components must be stored as x, y, z, w");

}  // namespace math
}  // namespace zelvanor
