#include "world/meshshapes.h"

namespace zelvanor {
namespace world {

MeshShape buildMeshShape(const MeshLists& lists) {
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(lists.indices->size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(lists.indices->data());
    part.m_triangleIndexStride = 3 * sizeof(uint32_t);
    part.m_numVertices = static_cast<int>(lists.positions->size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(lists.positions->data());
    part.m_vertexStride = sizeof(math::Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    MeshShape built;
    built.mesh = std::make_unique<btTriangleIndexVertexArray>();
    built.mesh->addIndexedMesh(part, PHY_INTEGER);
    built.shape = std::make_unique<btBvhTriangleMeshShape>(built.mesh.get(), true, true);
    return built;
}

}  // namespace world
}  // namespace zelvanor
