/*
 * Component-wise arithmetic on three floats. The mutators change the vector in place and return it
 * for chaining, while cross and normalized leave it alone and return new values. Lengths and
 * distances all come down to lengthSquared, and comparison to the scalar math::equals.
 */
#include "math/vec3.h"

#include <cmath>

#include "math/mathutil.h"

namespace zelvanor {
namespace math {

Vec3& Vec3::set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

Vec3& Vec3::add(const Vec3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

Vec3& Vec3::subtract(const Vec3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

Vec3& Vec3::negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
}

Vec3& Vec3::scale(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

// One reciprocal is computed and multiplied in, so a result can differ from a true division in the
// last bit.
Vec3& Vec3::divide(float s) {
    return scale(1.0f / s);
}

Vec3& Vec3::normalize() {
    const float len = length();
    // Near-zero vectors stay as they are rather than blowing up.
    const float divisor = len <= kEpsilon ? 1.0f : len;
    x /= divisor;
    y /= divisor;
    z /= divisor;
    return *this;
}

float Vec3::length() const {
    return std::sqrt(lengthSquared());
}

float Vec3::lengthSquared() const {
    return x * x + y * y + z * z;
}

float Vec3::distance(const Vec3& v) const {
    return Vec3(x - v.x, y - v.y, z - v.z).length();
}

float Vec3::dot(const Vec3& v) const {
    return x * v.x + y * v.y + z * v.z;
}

Vec3 Vec3::cross(const Vec3& v) const {
    // Right-handed: (1, 0, 0) cross (0, 1, 0) gives (0, 0, 1).
    return Vec3(y * v.z - v.y * z, z * v.x - v.z * x, x * v.y - v.x * y);
}

Vec3 Vec3::normalized() const {
    Vec3 copy(*this);
    return copy.normalize();
}

bool Vec3::equals(const Vec3& v, float tolerance) const {
    // Qualified because inside the class the bare name finds this member, not the scalar function.
    return math::equals(x, v.x, tolerance) && math::equals(y, v.y, tolerance) &&
           math::equals(z, v.z, tolerance);
}

Vec3* Vec3::clone() const {
    return new Vec3(*this);
}

}  // namespace math
}  // namespace zelvanor
