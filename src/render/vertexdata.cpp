/*
 * Holds a mesh's per-vertex lists and indices and merges meshes. Both append overloads end in
 * appendFrom, which treats the position count as the vertex count and pads the other lists to
 * match it. Merging leaves index values alone, and shiftIndices changes all indices of the object,
 * including those it had before an append.
 */
#include "render/vertexdata.h"

#include <stdexcept>
#include <string>

namespace zelvanor::render {
namespace {

template <typename T>
void appendList(ElementList<T>& target, const ElementList<T>& source) {
    if (&target == &source) {
        // The count is fixed before the loop, so a list of 3 elements ends at 6 instead of chasing
        // its own growth.
        const std::size_t count = target.size();
        target.reserve(2 * count);
        for (std::size_t i = 0; i < count; ++i) target.push_back(target[i]);
        return;
    }
    target.insert(target.end(), source.begin(), source.end());
}

}  // namespace

const AttributeList& VertexData::emptyAttributeList() {
    static const AttributeList empty;
    return empty;
}

const IndexList& VertexData::emptyIndexList() {
    static const IndexList empty;
    return empty;
}

const AttributeList& VertexData::getAttribute(int number) const {
    return isAttributeNumber(number) ? attributes[number] : emptyAttributeList();
}

AttributeList& VertexData::editAttribute(int number) {
    if (!isAttributeNumber(number)) {
        throw std::out_of_range("no vertex attribute number " + std::to_string(number));
    }
    return attributes[number];
}

void VertexData::setAttribute(int number, AttributeList list) {
    if (!isAttributeNumber(number) || list.empty()) return;
    attributes[number] = std::move(list);
}

void VertexData::setIndices(IndexList list) {
    if (list.empty()) return;
    indices = std::move(list);
}

int VertexData::append(const VertexData& other) {
    return appendFrom(other, nullptr);
}

int VertexData::append(VertexData&& other) {
    // Appending an object to itself must copy, since a move would empty the very lists being
    // extended.
    return appendFrom(other, &other == this ? nullptr : &other);
}

int VertexData::appendFrom(const VertexData& other, VertexData* movable) {
    // Both counts are read before the loop because the positions, attribute 0, are the first list
    // to grow. With 4 positions here and 3 in other, a list only here grows to 7 with zero
    // vectors, and one only in other is first padded to 4.
    const std::size_t positions = attributes[ATTRIBUTE_POSITION].size();
    const std::size_t otherPositions = other.attributes[ATTRIBUTE_POSITION].size();
    for (int number = 0; number <= ATTRIBUTE_GENERIC_LAST; ++number) {
        AttributeList& target = attributes[number];
        const AttributeList& source = other.attributes[number];
        if (source.empty()) {
            if (!target.empty()) target.resize(target.size() + otherPositions);
            continue;
        }
        // A list can be taken over whole only when no earlier vertices need padding in front of
        // it.
        if (movable && target.empty() && positions == 0) {
            target = std::move(movable->attributes[number]);
            continue;
        }
        if (target.empty()) target.resize(positions);
        appendList(target, source);
    }
    if (movable && indices.empty()) {
        indices = std::move(movable->indices);
    } else {
        appendList(indices, other.indices);
    }
    return static_cast<int>(positions);
}

void VertexData::shiftIndices(int delta) {
    // Unsigned addition wraps, so a negative delta subtracts: with -2, index 5 becomes 3.
    const auto shift = static_cast<std::uint32_t>(delta);
    for (std::uint32_t& index : indices) index += shift;
}

void VertexData::releaseViewedPages() const {
    for (const AttributeList& list : attributes) list.releaseViewedPages();
    indices.releaseViewedPages();
}

// The number is not checked here, so it must lie in 0..22.
void VertexData::releaseAttribute(int number) {
    // The mapping stays for the other lists of its file; this list's pages need not.
    attributes[number].releaseViewedPages();
    AttributeList().swap(attributes[number]);
}

}  // namespace zelvanor::render
