#pragma once

#include "geometry/iboundingvolume.h"
#include "math/vec3.h"

namespace zelvanor {
namespace render {

// Six clipping planes of a camera's view volume, used to cull boxes without touching OpenGL.
class Frustum {
public:
    enum { kOutside = 0, kIntersecting = 1, kInside = 2 };
    enum { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kNear = 4, kFar = 5, kPlaneCount = 6 };

    // A point p is on the inner side when dot(normal, p) + d >= 0.
    struct Plane {
        math::Vec3 normal;
        float d = 0.0f;
    };

    // From projection x modelview, 16 floats in OpenGL column-major order.
    void extractPlanes(const float* matrix);
    // 0 when one plane has the whole box outside, 1 when a plane cuts it, 2 when it is inside.
    int testBox(const geometry::IBoundingVolume* box) const;
    float distance(int plane, const math::Vec3& point) const;

    const Plane& getPlane(int plane) const { return planes[plane]; }

private:
    Plane planes[kPlaneCount];
};

}  // namespace render
}  // namespace zelvanor
