/*
 * Collects vertices and material groups from several sources into one mesh. addMesh takes over a
 * source's vertices whole, addGroupGeometry only those that one group refers to. Both append them
 * to the mesh's vertex data, shift the group's indices by the offset that append returns, and pass
 * the group to addMaterialGroup, which joins groups of equal material id. The shift has to come
 * before that merge, because a merged index list no longer tells which index came from which
 * source.
 */
#include "geometry/mesh.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "materials/materialgroup.h"
#include "render/vertexdatafactory.h"

namespace zelvanor::geometry {
namespace {

using render::AttributeList;
using render::IndexList;
using render::VertexData;

constexpr int kGroupAttributes[] = {render::ATTRIBUTE_POSITION, render::ATTRIBUTE_NORMAL,
                                    render::ATTRIBUTE_TEXCOORD0, render::ATTRIBUTE_TANGENT,
                                    render::ATTRIBUTE_BINORMAL};
constexpr std::uint32_t kUnmapped = std::numeric_limits<std::uint32_t>::max();
// Below this many source vertices per group index a flat lookup table beats a hash map.
constexpr std::size_t kDenseTableFactor = 64;

// Checking the highest index is enough: with 7 as the highest, a list of 8 entries passes and one
// of 7 throws. An empty attribute counts as absent and passes, except the positions, which every
// index needs.
void requireVertices(const VertexData& source, const IndexList& indices) {
    if (indices.empty()) return;
    const std::uint32_t highest = *std::max_element(indices.begin(), indices.end());
    for (int number : kGroupAttributes) {
        const std::size_t size = source.getAttribute(number).size();
        const bool absent = size == 0 && number != render::ATTRIBUTE_POSITION;
        if (!absent && highest >= size) {
            throw std::out_of_range("material group references vertex " + std::to_string(highest) +
                                    " but attribute " + std::to_string(number) + " has " +
                                    std::to_string(size));
        }
    }
}

// Rewrites indices to new vertex numbers in order of first use; returns, for every new vertex,
// the source vertex it copies.
IndexList renumberByFirstUse(IndexList& indices, std::size_t sourceVertices) {
    IndexList sources;
    sources.reserve(std::min(indices.size(), sourceVertices));
    // The flat table costs one slot per source vertex whether used or not, so it is taken only up
    // to 64 slots per index: 300 indices use it for at most 19200 source vertices. Beyond that the
    // hash map's size follows the indices instead.
    if (sourceVertices <= kDenseTableFactor * indices.size()) {
        std::vector<std::uint32_t> newIndex(sourceVertices, kUnmapped);
        // Indices 7, 3, 7, 9 become 0, 1, 0, 2, and sources becomes 7, 3, 9.
        for (std::uint32_t& index : indices) {
            std::uint32_t& slot = newIndex[index];
            if (slot == kUnmapped) {
                slot = static_cast<std::uint32_t>(sources.size());
                sources.push_back(index);
            }
            index = slot;
        }
        return sources;
    }
    std::unordered_map<std::uint32_t, std::uint32_t> newIndex;
    newIndex.reserve(indices.size());
    for (std::uint32_t& index : indices) {
        // try_emplace leaves an existing entry alone, so a repeated index gets the number of its
        // first use.
        auto [entry, added] =
            newIndex.try_emplace(index, static_cast<std::uint32_t>(sources.size()));
        // index still holds the source number here; it may be overwritten only after this push.
        if (added) sources.push_back(index);
        index = entry->second;
    }
    return sources;
}

AttributeList gather(const AttributeList& list, const IndexList& sources) {
    AttributeList gathered;
    // An absent attribute gives an empty list; indexing it with the source numbers would read out
    // of bounds.
    if (list.empty()) return gathered;
    gathered.reserve(sources.size());
    for (std::uint32_t source : sources) gathered.push_back(list[source]);
    return gathered;
}

}  // namespace

Mesh::Mesh() = default;

Mesh::~Mesh() {
    for (materials::IMaterialGroup* group : materialGroups) delete group;
}

render::VertexData* Mesh::getVertexData() {
    // Created on first request, so getVertexCount tests the pointer itself and reports 0 without
    // creating anything.
    if (!vertexData) vertexData = render::createVertexData();
    return vertexData.get();
}

const std::vector<materials::IMaterialGroup*>& Mesh::getMaterialGroups(int /*selector*/) {
    return materialGroups;
}

int Mesh::getVertexCount() const {
    return vertexData ? static_cast<int>(vertexData->getAttribute(0).size()) : 0;
}

// The pointer passed in is not stored. Its indices are appended to the first own group with the
// same material id, or to a new group made here. Only the id decides: on a merge the incoming
// group's name is not looked at.
void Mesh::addMaterialGroup(materials::IMaterialGroup* group) {
    if (!group) return;
    for (materials::IMaterialGroup* own : materialGroups) {
        if (own->getMaterialId() == group->getMaterialId()) {
            own->getIndexData()->append(*group->getIndexData());
            return;
        }
    }
    auto* created = new materials::MaterialGroup();
    created->setMaterialName(group->getMaterialName());
    created->setMaterialId(group->getMaterialId());
    created->setParent(this);
    created->getIndexData()->append(*group->getIndexData());
    materialGroups.push_back(created);
}

void Mesh::appendMaterialGroup(std::unique_ptr<materials::IMaterialGroup> group) {
    if (!group) return;
    group->setParent(this);
    // push_back may throw while growing the vector, so the unique_ptr gives up ownership only once
    // the pointer is stored.
    materialGroups.push_back(group.get());
    group.release();
}

void Mesh::addMesh(render::IRenderable& source) {
    const int offset = getVertexData()->append(*source.getVertexData());
    // A copy: merging may add groups here, and source may be this mesh.
    const std::vector<materials::IMaterialGroup*> groups = source.getMaterialGroups(-1);
    for (materials::IMaterialGroup* group : groups) {
        group->getIndexData()->shiftIndices(offset);
        addMaterialGroup(group);
    }
}

void Mesh::addGroupGeometry(materials::IMaterialGroup& group, render::IRenderable& source) {
    const VertexData& from = *source.getVertexData();
    IndexList& indices = group.getIndexData()->editIndexList();
    // This check comes first because the renumbering and gather use the indices as subscripts
    // without testing them.
    requireVertices(from, indices);
    const IndexList sources =
        renumberByFirstUse(indices, from.getAttribute(render::ATTRIBUTE_POSITION).size());

    std::unique_ptr<VertexData> used = render::createVertexData();
    for (int number :
         {render::ATTRIBUTE_POSITION, render::ATTRIBUTE_NORMAL, render::ATTRIBUTE_TEXCOORD0}) {
        used->setAttribute(number, gather(from.getAttribute(number), sources));
    }
    for (int number : {render::ATTRIBUTE_TANGENT, render::ATTRIBUTE_BINORMAL}) {
        used->setGenericAttribute(number, gather(from.getAttribute(number), sources), 0);
    }
    // The rewritten indices count from 0 within used. If append returns 100, index 2 has to become
    // 102 to reach the same vertex in this mesh.
    const int offset = getVertexData()->append(std::move(*used));
    group.getIndexData()->shiftIndices(offset);
    addMaterialGroup(&group);
}

}  // namespace zelvanor::geometry
