/*
 * Turns a scene triangle list into a Bullet triangle mesh shape that reads the scene's lists where
 * they lie, so these must stay unmoved and unchanged while the shape lives. The box, computed here
 * or supplied by the caller, goes to the mesh interface before the shape is constructed, because
 * the shape's constructor asks for it.
 */
#include "world/meshshapes.h"

#include <algorithm>

namespace zelvanor {
namespace world {

MeshBox boxOf(const MeshLists& lists) {
    const render::AttributeList& positions = *lists.positions;
    // Starting from a vertex in use rather than from zero keeps the origin out of a box that lies
    // elsewhere; front() needs a nonempty list.
    MeshBox box{positions[lists.indices->front()], positions[lists.indices->front()]};
    for (uint32_t index : *lists.indices) {
        const math::Vec3& p = positions[index];
        box.min = math::Vec3(std::min(box.min.x, p.x), std::min(box.min.y, p.y),
                             std::min(box.min.z, p.z));
        box.max = math::Vec3(std::max(box.max.x, p.x), std::max(box.max.y, p.y),
                             std::max(box.max.z, p.z));
    }
    return box;
}

MeshShape buildMeshShape(const MeshLists& lists, const MeshBox& box, btOptimizedBvh* tree) {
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
    // Without a box given, the shape finds its own by walking every triangle six times.
    built.mesh->setPremadeAabb(btVector3(box.min.x, box.min.y, box.min.z),
                               btVector3(box.max.x, box.max.y, box.max.z));
    // A given tree is set after construction, when the shape has none of its own yet.
    built.shape = std::make_unique<btBvhTriangleMeshShape>(built.mesh.get(), true, !tree);
    if (tree) built.shape->setOptimizedBvh(tree);
    return built;
}

}  // namespace world
}  // namespace zelvanor
