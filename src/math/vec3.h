#pragma once

#include <cstddef>
#include <type_traits>

namespace zelvanor {
namespace math {

// Three packed floats. Arrays of Vec3 are handed to OpenGL and the physics library as float
// triples with a stride of 12 bytes, so the type must keep exactly these members.
class Vec3 {
public:
    float x;
    float y;
    float z;

    Vec3() : x(0.0f), y(0.0f), z(0.0f) {}
    Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    Vec3& set(float x, float y, float z);
    Vec3& add(const Vec3& v);
    Vec3& subtract(const Vec3& v);
    Vec3& negate();
    Vec3& scale(float s);
    Vec3& divide(float s);
    Vec3& normalize();

    Vec3& operator+=(const Vec3& v) { return add(v); }
    Vec3& operator-=(const Vec3& v) { return subtract(v); }
    Vec3& operator*=(float s) { return scale(s); }
    Vec3& operator/=(float s) { return divide(s); }

    float length() const;
    float lengthSquared() const;
    float distance(const Vec3& v) const;
    float dot(const Vec3& v) const;
    Vec3 cross(const Vec3& v) const;
    Vec3 normalized() const;

    // Component-wise; a negative tolerance stands for kEpsilon.
    bool equals(const Vec3& v, float tolerance = -1.0f) const;
    bool operator==(const Vec3& v) const { return equals(v, -1.0f); }
    bool operator!=(const Vec3& v) const { return !equals(v, -1.0f); }

    // A heap copy owned by the caller.
    Vec3* clone() const;
};

static_assert(sizeof(Vec3) == 12, "Vec3 must be three packed floats");
static_assert(std::is_standard_layout<Vec3>::value, "Vec3 must be standard layout");
static_assert(std::is_trivially_copyable<Vec3>::value, "Vec3 arrays are copied as raw bytes");
static_assert(offsetof(Vec3, x) == 0 && offsetof(Vec3, y) == 4 && offsetof(Vec3, z) == 8,
              "Vec3 components must be stored as x, y, z");

}  // namespace math
}  // namespace zelvanor
