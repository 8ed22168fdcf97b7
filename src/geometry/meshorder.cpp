/*
 * Reorders a mesh's triangles and vertices in place with meshoptimizer. Triangles are reordered
 * within each group first, because the vertex order is derived from the sequence in which those
 * triangles then use the vertices. One remap table covers all groups and is applied to the
 * attribute lists and to the indices alike; if either missed it, triangles would join the wrong
 * vertices.
 */
#include "geometry/meshorder.h"

#include <meshoptimizer.h>

#include <cstdint>
#include <vector>

#include "materials/imaterialgroup.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"

namespace zelvanor::geometry {
namespace {

using render::AttributeList;
using render::IndexList;

void orderTrianglesForCache(IndexList& indices, std::size_t vertexCount) {
    if (indices.size() < 3) return;
    // meshoptimizer accepts the same list as source and destination here.
    meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), vertexCount);
}

// The order in which the groups, drawn one after another, first use each vertex.
std::vector<unsigned> fetchOrder(const std::vector<materials::IMaterialGroup*>& groups,
                                 std::size_t vertexCount, std::size_t& kept) {
    // The groups index one common vertex list, so they need one common numbering. A vertex used by
    // two groups gets its number from the earlier one.
    IndexList all;
    for (materials::IMaterialGroup* group : groups) {
        const IndexList& indices = group->getIndexData()->getIndexList();
        all.insert(all.end(), indices.begin(), indices.end());
    }
    std::vector<unsigned> remap(vertexCount);
    // With 5 vertices and the indices 4, 2, 0, vertex 4 moves to 0, 2 to 1 and 0 to 2, and kept is
    // 3. Vertices 1 and 3 are marked as unused in the table.
    kept = meshopt_optimizeVertexFetchRemap(remap.data(), all.data(), all.size(), vertexCount);
    return remap;
}

void remapAttribute(AttributeList& list, const std::vector<unsigned>& remap, std::size_t kept) {
    // Only kept entries are needed, since unused vertices have no place in the new list.
    AttributeList moved(kept);
    meshopt_remapVertexBuffer(moved.data(), list.data(), list.size(), sizeof(math::Vec3),
                              remap.data());
    list.swap(moved);
}

bool indicesInRange(const std::vector<materials::IMaterialGroup*>& groups, std::size_t count) {
    for (materials::IMaterialGroup* group : groups) {
        for (std::uint32_t index : group->getIndexData()->getIndexList()) {
            if (index >= count) return false;
        }
    }
    return true;
}

}  // namespace

void orderForDrawing(render::IRenderable& mesh) {
    render::VertexData* vertices = mesh.getVertexData();
    const std::size_t vertexCount = vertices->getAttribute(render::ATTRIBUTE_POSITION).size();
    const std::vector<materials::IMaterialGroup*>& groups = mesh.getMaterialGroups(-1);
    // A mesh whose indices point past its vertices is left as it came: meshoptimizer would read
    // out of bounds, and the draw shows the fault as it is.
    if (vertexCount == 0 || !indicesInRange(groups, vertexCount)) return;
    for (materials::IMaterialGroup* group : groups) {
        orderTrianglesForCache(group->getIndexData()->editIndexList(), vertexCount);
    }
    std::size_t kept = 0;
    const std::vector<unsigned> remap = fetchOrder(groups, vertexCount, kept);
    for (int number = 0; number < render::ATTRIBUTE_COUNT; ++number) {
        // The table has one entry per position, so a list of another length, an absent one
        // included, cannot be moved with it.
        if (vertices->getAttribute(number).size() != vertexCount) continue;
        remapAttribute(vertices->editAttribute(number), remap, kept);
    }
    for (materials::IMaterialGroup* group : groups) {
        IndexList& indices = group->getIndexData()->editIndexList();
        meshopt_remapIndexBuffer(indices.data(), indices.data(), indices.size(), remap.data());
    }
}

}  // namespace zelvanor::geometry
