/*
 * Component-wise arithmetic on four floats, with w treated like the other three throughout. The
 * mutators work in place and return the vector for chaining; normalized works on a copy. Length,
 * distance and normalize all rest on lengthSquared.
 */
#include "math/vec4.h"

#include <cmath>

#include "math/mathutil.h"

namespace zelvanor {
namespace math {

namespace {

// The test is strict, so a magnitude of exactly kEpsilon is kept.
float clearBelowEpsilon(float value) {
    return std::fabs(value) < kEpsilon ? 0.0f : value;
}

}  // namespace

Vec4& Vec4::set(float nx, float ny, float nz, float nw) {
    x = nx;
    y = ny;
    z = nz;
    w = nw;
    return *this;
}

Vec4& Vec4::add(const Vec4& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    w += v.w;
    return *this;
}

Vec4& Vec4::subtract(const Vec4& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    w -= v.w;
    return *this;
}

Vec4& Vec4::negate() {
    x = -x;
    y = -y;
    z = -z;
    w = -w;
    return *this;
}

Vec4& Vec4::scale(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
}

Vec4& Vec4::divide(float s) {
    return scale(1.0f / s);
}

Vec4& Vec4::normalize() {
    const float len = length();
    // A length of at most kEpsilon divides by 1, which avoids a division by zero. Clearing still
    // follows, so (1e-8, 0, 0, 0) becomes all zeros, where Vec3::normalize would leave it
    // unchanged.
    const float divisor = len <= kEpsilon ? 1.0f : len;
    x = clearBelowEpsilon(x / divisor);
    y = clearBelowEpsilon(y / divisor);
    z = clearBelowEpsilon(z / divisor);
    w = clearBelowEpsilon(w / divisor);
    return *this;
}

float Vec4::length() const {
    return std::sqrt(lengthSquared());
}

float Vec4::lengthSquared() const {
    return x * x + y * y + z * z + w * w;
}

float Vec4::distance(const Vec4& v) const {
    return Vec4(x - v.x, y - v.y, z - v.z, w - v.w).length();
}

Vec4 Vec4::normalized() const {
    Vec4 copy(*this);
    return copy.normalize();
}

bool Vec4::equals(const Vec4& v, float tolerance) const {
    return math::equals(x, v.x, tolerance) && math::equals(y, v.y, tolerance) &&
           math::equals(z, v.z, tolerance) && math::equals(w, v.w, tolerance);
}

Vec4* Vec4::clone() const {
    return new Vec4(*this);
}

}  // namespace math
}  // namespace zelvanor
