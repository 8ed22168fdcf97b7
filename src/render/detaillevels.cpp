#include "render/detaillevels.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "render/vertexdatafactory.h"

namespace zelvanor::render {
namespace {

using math::Vec3;

// Groups of fewer triangles gain too little to be worth another index list.
constexpr std::size_t kFewestTriangles = 64;
// A copy keeping more than this share of the triangles before it is not worth drawing.
constexpr float kLeastGain = 0.8f;
constexpr int kMostLevels = 8;

// The group's triangles over one vertex for each distinct corner: a modelling tool's export
// often gives every triangle corners of its own, which meshoptimizer would take for borders
// and keep. Corners equal in position but not in another list are a seam, which it keeps.
struct CompactGroup {
    AttributeList positions;
    std::vector<std::uint32_t> toMesh;
    IndexList indices;
};

// The vertices the group uses, in first use, and the group's indices into that list.
void collectUsed(std::size_t vertexCount, const IndexList& indices,
                 std::vector<std::uint32_t>& used, IndexList& local) {
    std::vector<std::uint32_t> position(vertexCount, UINT32_MAX);
    local.reserve(indices.size());
    for (std::uint32_t index : indices) {
        if (position[index] == UINT32_MAX) {
            position[index] = static_cast<std::uint32_t>(used.size());
            used.push_back(index);
        }
        local.push_back(position[index]);
    }
}

AttributeList gathered(const AttributeList& list, const std::vector<std::uint32_t>& used) {
    AttributeList out(used.size());
    for (std::size_t i = 0; i < used.size(); ++i) out[i] = list[used[i]];
    return out;
}

CompactGroup compact(const AttributeList& positions,
                     const std::vector<const AttributeList*>& others, const IndexList& indices) {
    std::vector<std::uint32_t> used;
    IndexList local;
    collectUsed(positions.size(), indices, used, local);
    std::vector<AttributeList> lists{gathered(positions, used)};
    for (const AttributeList* other : others) {
        if (other && other->size() == positions.size()) lists.push_back(gathered(*other, used));
    }
    std::vector<meshopt_Stream> streams;
    for (const AttributeList& list : lists)
        streams.push_back({list.data(), sizeof(Vec3), sizeof(Vec3)});
    std::vector<unsigned> remap(used.size());
    const std::size_t distinct = meshopt_generateVertexRemapMulti(
        remap.data(), local.data(), local.size(), used.size(), streams.data(), streams.size());
    CompactGroup group;
    group.positions.resize(distinct);
    group.toMesh.resize(distinct);
    for (std::size_t i = 0; i < used.size(); ++i) {
        group.positions[remap[i]] = lists[0][i];
        group.toMesh[remap[i]] = used[i];
    }
    group.indices.resize(local.size());
    for (std::size_t i = 0; i < local.size(); ++i) group.indices[i] = remap[local[i]];
    return group;
}

Vec3 difference(const Vec3& a, const Vec3& b) {
    return Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Lights that have a place, lamps among them, and the haze are worked out at the corners and
// spread across each triangle, so a flat wall drawn with other triangles shades a little
// otherwise: a copy is only as true as its longest edge.
float longestEdge(const CompactGroup& group, const IndexList& indices) {
    float longest = 0.0f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t* t = &indices[i];
        for (int k = 0; k < 3; ++k) {
            const float edge =
                difference(group.positions[t[k]], group.positions[t[(k + 1) % 3]]).length();
            longest = std::max(longest, edge);
        }
    }
    return longest;
}

IndexList toMeshIndices(const CompactGroup& group, const IndexList& local) {
    IndexList indices(local.size());
    for (std::size_t i = 0; i < local.size(); ++i) indices[i] = group.toMesh[local[i]];
    return indices;
}

bool indicesInRange(const IndexList& indices, std::size_t count) {
    return std::all_of(indices.begin(), indices.end(),
                       [count](std::uint32_t index) { return index < count; });
}

}  // namespace

std::vector<SimplifiedTriangles> simplifyTriangles(const AttributeList& positions,
                                                   const std::vector<const AttributeList*>& others,
                                                   const IndexList& indices) {
    std::vector<SimplifiedTriangles> levels;
    if (indices.size() < 3 * kFewestTriangles || indices.size() % 3 != 0 ||
        !indicesInRange(indices, positions.size())) {
        return levels;
    }
    const CompactGroup group = compact(positions, others, indices);
    const float* floats = &group.positions[0].x;
    const float scale = meshopt_simplifyScale(floats, group.positions.size(), sizeof(Vec3));
    IndexList current = group.indices;
    float error = 0.0f;
    while (static_cast<int>(levels.size()) < kMostLevels &&
           current.size() >= 3 * kFewestTriangles) {
        IndexList next(current.size());
        float relative = 0.0f;
        next.resize(meshopt_simplify(next.data(), current.data(), current.size(), floats,
                                     group.positions.size(), sizeof(Vec3), current.size() / 2, 1.0f,
                                     meshopt_SimplifyLockBorder, &relative));
        if (next.empty() || next.size() > current.size() * kLeastGain) break;
        error = std::max({error, relative * scale, longestEdge(group, next)});
        levels.push_back(SimplifiedTriangles{toMeshIndices(group, next), error});
        current.swap(next);
    }
    return levels;
}

std::unique_ptr<DetailLevels> DetailLevels::make(const AttributeList& positions,
                                                 const std::vector<const AttributeList*>& others,
                                                 const IndexList& indices) {
    std::vector<Level> levels;
    for (SimplifiedTriangles& level : simplifyTriangles(positions, others, indices)) {
        std::unique_ptr<VertexData> data = createVertexData();
        data->setIndices(std::move(level.indices));
        data->upload();
        levels.push_back(Level{std::move(data), level.error});
    }
    return std::make_unique<DetailLevels>(std::move(levels));
}

}  // namespace zelvanor::render
