/*
 * Turns triangles, quads and boxes into vertex arrays grouped by material. Boxes and undersides
 * are split into quads and quads into flat triangles, and all of them end in triangle(), which
 * appends to the five arrays of a batch together, three entries per triangle. Winding is settled
 * in flatTriangle from the outward hint, so the shape helpers need not order their corners.
 */
#include "meshbuilder.h"

#include <cmath>

namespace towngen {
namespace {

// Tangent along increasing u, in the triangle's plane; a fallback for degenerate mapping.
P3 tangentOf(const P3 p[3], const P3 uv[3], const P3& normal) {
    P3 e1 = p[1] - p[0], e2 = p[2] - p[0];
    float du1 = uv[1].x - uv[0].x, dv1 = uv[1].y - uv[0].y;
    float du2 = uv[2].x - uv[0].x, dv2 = uv[2].y - uv[0].y;
    // Solves e1 = du1*T + dv1*B and e2 = du2*T + dv2*B for T. With corners mapped to (0,0), (1,0)
    // and (0,1), det is 1 and T is e1; a det near zero means the mapping has no area, so e1 stands
    // in.
    float det = du1 * dv2 - du2 * dv1;
    P3 t = std::fabs(det) > 1e-12f ? (e1 * dv2 - e2 * dv1) * (1.0f / det) : e1;
    t = t - normal * normal.dot(t);
    // Nothing is left when the tangent ran along the normal. The replacement axis must not do so
    // too: a normal of (1,0,0) gets (0,0,1).
    if (t.length() < 1e-6f) t = std::fabs(normal.x) < 0.9f ? P3(1, 0, 0) : P3(0, 0, 1);
    return (t - normal * normal.dot(t)).normalized();
}

}  // namespace

void MeshBuilder::triangle(const std::string& material, const P3 p[3], const P3 uv[3],
                           const P3 n[3]) {
    Batch& b = byMaterial[material];
    P3 face = (p[1] - p[0]).cross(p[2] - p[0]).normalized();
    P3 tangent = tangentOf(p, uv, face);
    for (int i = 0; i < 3; ++i) {
        P3 normal = n[i].normalized();
        // The tangent belongs to the face, but a vertex normal may lean away from it, so it is
        // made perpendicular again for each vertex.
        P3 t = (tangent - normal * normal.dot(tangent)).normalized();
        b.positions.push_back(p[i]);
        b.normals.push_back(normal);
        b.texcoords.push_back(uv[i]);
        b.tangents.push_back(t);
        b.binormals.push_back(normal.cross(t));
    }
}

void MeshBuilder::flatTriangle(const std::string& material, P3 a, P3 b, P3 c, P3 ua, P3 ub, P3 uc,
                               const P3& outward) {
    P3 face = (b - a).cross(c - a);
    // Drops triangles without area, which have no direction to normalise. A quad whose c and d
    // coincide thus yields one triangle.
    if (face.length() < 1e-9f) return;
    if (face.dot(outward) < 0) {
        // Swapping two corners reverses the winding; their texture coordinates must move with them
        // or the image would be mirrored wrongly.
        std::swap(b, c);
        std::swap(ub, uc);
        face = face * -1;
    }
    P3 n = face.normalized();
    P3 p[3] = {a, b, c}, uv[3] = {ua, ub, uc}, normals[3] = {n, n, n};
    triangle(material, p, uv, normals);
}

void MeshBuilder::quad(const std::string& material, const P3& a, const P3& b, const P3& c,
                       const P3& d, const P3& ua, const P3& ub, const P3& uc, const P3& ud,
                       const P3& outward) {
    flatTriangle(material, a, b, c, ua, ub, uc, outward);
    flatTriangle(material, a, c, d, ua, uc, ud, outward);
}

void MeshBuilder::box(const std::string& material, const P3& origin, const P2& along, float x0,
                      float x1, float y0, float y1, float z0, float z1, float uvScale) {
    // az is along turned a quarter on the ground: along (1,0) gives az (0,0,1). along must have
    // unit length, or the extents are stretched.
    P3 ax(along.x, 0, along.z), az(-along.z, 0, along.x), ay(0, 1, 0);
    auto at = [&](float x, float y, float z) { return origin + ax * x + ay * y + az * z; };
    // Must not be zero. With uvScale 2, a wall 4 units long spans two repeats; coordinates count
    // from the frame's origin, not from the box's corner.
    float s = 1.0f / uvScale;
    auto uv = [s](float u, float v) { return P3(u * s, v * s, 0); };
    // Sides facing -z, +z (u along x), -x, +x (u along z); then the top.
    quad(material, at(x0, y0, z0), at(x1, y0, z0), at(x1, y1, z0), at(x0, y1, z0), uv(x0, y0),
         uv(x1, y0), uv(x1, y1), uv(x0, y1), az * -1);
    quad(material, at(x0, y0, z1), at(x1, y0, z1), at(x1, y1, z1), at(x0, y1, z1), uv(x0, y0),
         uv(x1, y0), uv(x1, y1), uv(x0, y1), az);
    quad(material, at(x0, y0, z0), at(x0, y0, z1), at(x0, y1, z1), at(x0, y1, z0), uv(z0, y0),
         uv(z1, y0), uv(z1, y1), uv(z0, y1), ax * -1);
    quad(material, at(x1, y0, z0), at(x1, y0, z1), at(x1, y1, z1), at(x1, y1, z0), uv(z0, y0),
         uv(z1, y0), uv(z1, y1), uv(z0, y1), ax);
    quad(material, at(x0, y1, z0), at(x1, y1, z0), at(x1, y1, z1), at(x0, y1, z1), uv(x0, z0),
         uv(x1, z0), uv(x1, z1), uv(x0, z1), ay);
}

void MeshBuilder::underside(const std::string& material, const P3& origin, const P2& along,
                            float x0, float x1, float y, float z0, float z1, float uvScale) {
    // Same frame as box(), so equal extents line up with its sides when y is that box's y0.
    P3 ax(along.x, 0, along.z), az(-along.z, 0, along.x);
    auto at = [&](float x, float z) { return origin + ax * x + az * z + P3(0, y, 0); };
    float s = 1.0f / uvScale;
    quad(material, at(x0, z0), at(x1, z0), at(x1, z1), at(x0, z1), P3(x0 * s, z0 * s, 0),
         P3(x1 * s, z0 * s, 0), P3(x1 * s, z1 * s, 0), P3(x0 * s, z1 * s, 0), P3(0, -1, 0));
}

std::size_t MeshBuilder::triangleCount() const {
    std::size_t n = 0;
    for (const auto& entry : byMaterial) n += entry.second.triangleCount();
    return n;
}

}  // namespace towngen
