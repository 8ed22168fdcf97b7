#pragma once

#include <cstdio>

namespace zelvanor {

// Vector of the navigation cameras; arithmetic returns new values.
class CVector3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CVector3() = default;
    CVector3(float x, float y, float z) : x(x), y(y), z(z) {}

    void set(float nx, float ny, float nz);

    CVector3 operator+(const CVector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
    CVector3 operator-(const CVector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
    CVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    CVector3 operator/(float s) const { return {x / s, y / s, z / s}; }

    static CVector3 cross(const CVector3& a, const CVector3& b);
    static float dot(const CVector3& a, const CVector3& b);

    float length() const;
    // Divides by the length unless it is exactly 0; tiny vectors still become unit vectors.
    void normalize();
    void print(std::FILE* out = stdout) const;
};

}  // namespace zelvanor
