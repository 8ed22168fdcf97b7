/*
 * Does the generator's float arithmetic in space and on the ground plan, plus scalar blending and
 * distance to a segment. Operators return new values, so expressions chain without changing their
 * operands. Lengths come from dot products, and normalizing and segment distance build on both.
 */
#pragma once

#include <cmath>

#include "math/vec3.h"

namespace towngen {

// A plain 3D point with value arithmetic; the generator's geometry is built in these.
struct P3 {
    float x = 0, y = 0, z = 0;
    P3() = default;
    P3(float x, float y, float z) : x(x), y(y), z(z) {}
    P3 operator+(const P3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    P3 operator-(const P3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    P3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float dot(const P3& o) const { return x * o.x + y * o.y + z * o.z; }
    P3 cross(const P3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float length() const { return std::sqrt(dot(*this)); }
    P3 normalized() const {
        float l = length();
        // A zero vector becomes straight up instead of dividing by zero, so the result has unit
        // length even for degenerate input.
        return l > 0 ? *this * (1.0f / l) : P3(0, 1, 0);
    }
    zelvanor::math::Vec3 vec() const { return {x, y, z}; }
};

// A point on the ground plan (x, z).
struct P2 {
    float x = 0, z = 0;
    P2() = default;
    P2(float x, float z) : x(x), z(z) {}
    P2 operator+(const P2& o) const { return {x + o.x, z + o.z}; }
    P2 operator-(const P2& o) const { return {x - o.x, z - o.z}; }
    P2 operator*(float s) const { return {x * s, z * s}; }
    float dot(const P2& o) const { return x * o.x + z * o.z; }
    float length() const { return std::sqrt(dot(*this)); }
    P2 normalized() const {
        float l = length();
        return l > 0 ? *this * (1.0f / l) : P2(1, 0);
    }
    // Quarter turn that keeps the length: (1, 0) becomes (0, 1), +x to +z.
    P2 perpendicular() const { return {-z, x}; }
};

inline float clampf(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float smoothstepf(float e0, float e1, float v) {
    // The edges must differ, since their gap is the divisor. With edges 2 and 6, v = 3 gives t =
    // 0.25 and returns 0.15625.
    float t = clampf((v - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Distance from p to the segment ab, and the parameter of the nearest point.
inline float segmentDistance(const P2& p, const P2& a, const P2& b, float* t = nullptr) {
    P2 ab = b - a;
    float len2 = ab.dot(ab);
    // Clamping keeps the nearest point between the ends; a zero-length segment measures to a.
    float s = len2 > 0 ? clampf((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (t) *t = s;
    return (p - (a + ab * s)).length();
}

}  // namespace towngen
