#pragma once

#include <map>
#include <string>
#include <vector>

#include "vecops.h"

namespace towngen {

// De-indexed triangles of one material: every vertex has its own position, normal, texture
// coordinate, tangent and binormal, as the engine's importer and scene files expect.
struct Batch {
    std::vector<P3> positions, normals, texcoords, tangents, binormals;
    std::size_t triangleCount() const { return positions.size() / 3; }
};

// Collects triangles by material name for one piece of the town.
class MeshBuilder {
public:
    // Counter-clockwise seen from the side the normals point to.
    void triangle(const std::string& material, const P3 p[3], const P3 uv[3], const P3 n[3]);
    // Flat triangle; wound so that its face points towards outward.
    void flatTriangle(const std::string& material, P3 a, P3 b, P3 c, P3 ua, P3 ub, P3 uc,
                      const P3& outward);
    // Quad a-b-c-d (a fan), texture coordinates taken from the corners.
    void quad(const std::string& material, const P3& a, const P3& b, const P3& c, const P3& d,
              const P3& ua, const P3& ub, const P3& uc, const P3& ud, const P3& outward);
    // Box between two corners in a frame: origin, unit along and across axes (on the ground),
    // extents given in that frame; the bottom face is left out. uvScale is units per texture
    // repeat.
    void box(const std::string& material, const P3& origin, const P2& along, float x0, float x1,
             float y0, float y1, float z0, float z1, float uvScale);
    // The face under such a box, facing down: for slabs that overhang what they rest on.
    void underside(const std::string& material, const P3& origin, const P2& along, float x0,
                   float x1, float y, float z0, float z1, float uvScale);

    const std::map<std::string, Batch>& batches() const { return byMaterial; }
    std::map<std::string, Batch>& batches() { return byMaterial; }
    std::size_t triangleCount() const;

private:
    std::map<std::string, Batch> byMaterial;
};

}  // namespace towngen
