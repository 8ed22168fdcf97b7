#include "world/meshshapes.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace zelvanor {
namespace world {

bool isValidMesh(const MeshLists& lists) {
    const std::vector<uint32_t>& indices = *lists.indices;
    if (indices.size() < 3) return false;
    const std::size_t vertices = lists.positions->size();
    return std::all_of(indices.begin(), indices.end(),
                       [vertices](uint32_t index) { return index < vertices; });
}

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
    built.lists = lists;
    built.mesh = std::make_unique<btTriangleIndexVertexArray>();
    built.mesh->addIndexedMesh(part, PHY_INTEGER);
    built.shape = std::make_unique<btBvhTriangleMeshShape>(built.mesh.get(), true, true);
    return built;
}

std::vector<MeshShape> buildMeshShapes(const std::vector<MeshLists>& lists, unsigned threads) {
    std::vector<MeshShape> built(lists.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < lists.size(); i = next++) {
            built[i].lists = lists[i];
            if (isValidMesh(lists[i])) built[i] = buildMeshShape(lists[i]);
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t workers = std::min<std::size_t>(std::max(threads, 1u), lists.size());
    for (std::size_t i = 1; i < workers; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    return built;
}

}  // namespace world
}  // namespace zelvanor
