/*
 * Supplies the vector arithmetic that the cameras build their axes from.
 */
#include "camera/cvector3.h"

#include <cmath>

namespace zelvanor {

void CVector3::set(float nx, float ny, float nz) {
    x = nx;
    y = ny;
    z = nz;
}

// The order of the arguments sets the sign: x cross y gives z, y cross x gives negative z.
CVector3 CVector3::cross(const CVector3& a, const CVector3& b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

float CVector3::dot(const CVector3& a, const CVector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float CVector3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void CVector3::normalize() {
    float len = length();
    // Dividing a zero vector would give NaN components, so it stays zero.
    if (len == 0.0f) return;
    x /= len;
    y /= len;
    z /= len;
}

void CVector3::print(std::FILE* out) const {
    std::fprintf(out, "Vec3(%f, %f, %f)", x, y, z);
}

}  // namespace zelvanor
