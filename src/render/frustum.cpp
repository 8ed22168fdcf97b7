#include "render/frustum.h"

#include <cmath>

namespace zelvanor {
namespace render {
namespace {

// Row r of a column-major matrix, plus (sign) times row s.
void combineRows(const float* m, int r, int s, float sign, float out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = m[c * 4 + r] + sign * m[c * 4 + s];
}

Frustum::Plane normalizedPlane(const float p[4]) {
    float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // A degenerate matrix gives a zero normal; keep the plane as it is instead of dividing by 0.
    if (length == 0.0f) length = 1.0f;
    Frustum::Plane plane;
    plane.normal = math::Vec3(p[0] / length, p[1] / length, p[2] / length);
    plane.d = p[3] / length;
    return plane;
}

}  // namespace

void Frustum::extractPlanes(const float* matrix) {
    struct Rows {
        int row;
        float sign;
    };
    // Every plane is row 3 plus or minus one of the other rows.
    const Rows rows[kPlaneCount] = {{1, -1.0f}, {1, 1.0f}, {0, 1.0f},
                                    {0, -1.0f}, {2, 1.0f}, {2, -1.0f}};
    for (int i = 0; i < kPlaneCount; ++i) {
        float p[4];
        combineRows(matrix, 3, rows[i].row, rows[i].sign, p);
        planes[i] = normalizedPlane(p);
    }
}

float Frustum::distance(int plane, const math::Vec3& point) const {
    return planes[plane].normal.dot(point) + planes[plane].d;
}

int Frustum::testBox(const geometry::IBoundingVolume* box) const {
    const math::Vec3& lo = *box->getMin();
    const math::Vec3& hi = *box->getMax();
    int result = kInside;
    for (int i = 0; i < kPlaneCount; ++i) {
        const math::Vec3& n = planes[i].normal;
        math::Vec3 positive(n.x >= 0 ? hi.x : lo.x, n.y >= 0 ? hi.y : lo.y, n.z >= 0 ? hi.z : lo.z);
        math::Vec3 negative(n.x >= 0 ? lo.x : hi.x, n.y >= 0 ? lo.y : hi.y, n.z >= 0 ? lo.z : hi.z);
        if (distance(i, positive) < 0) return kOutside;
        if (distance(i, negative) < 0) result = kIntersecting;
    }
    return result;
}

}  // namespace render
}  // namespace zelvanor
