#pragma once

#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "geometry/mesh.h"
#include "materials/materialgroup.h"
#include "math/vec3.h"
#include "render/vertexdata.h"

namespace scenetest {

using zelvanor::math::Vec3;

// A de-indexed mesh: every three corners make one triangle of one material group.
inline zelvanor::geometry::Mesh* makeMesh(const std::vector<Vec3>& corners, int materialId = 0,
                                          std::size_t unusedVertices = 0) {
    auto* mesh = new zelvanor::geometry::Mesh();
    zelvanor::render::AttributeList positions = corners;
    positions.resize(positions.size() + unusedVertices, Vec3(0, 0, 0));
    mesh->getVertexData()->setAttribute(0, positions);
    zelvanor::materials::MaterialGroup group;
    group.setMaterialId(materialId);
    group.setMaterialName("material" + std::to_string(materialId));
    zelvanor::render::IndexList indices(corners.size());
    std::iota(indices.begin(), indices.end(), 0u);
    group.setIndices(indices);
    mesh->addMaterialGroup(&group);
    return mesh;
}

// count small triangles near point p, each wholly inside a 0.01 cube at p.
inline std::vector<Vec3> trianglesAt(const Vec3& p, std::size_t count) {
    std::vector<Vec3> corners;
    corners.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        corners.push_back(p);
        corners.push_back(Vec3(p.x + 0.01f, p.y, p.z));
        corners.push_back(Vec3(p.x, p.y + 0.01f, p.z + 0.01f));
    }
    return corners;
}

}  // namespace scenetest
