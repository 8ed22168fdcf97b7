#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "math/vec3.h"
#include "render/elementlist.h"

namespace zelvanor::render {

// Either owned or viewing a mapped cache file; see ElementList.
using AttributeList = ElementList<math::Vec3>;
using IndexList = ElementList<std::uint32_t>;

// Vertex attribute numbers; every element of every list is three floats.
enum VertexAttribute : int {
    ATTRIBUTE_POSITION = 0,
    ATTRIBUTE_NORMAL = 1,
    ATTRIBUTE_COLOR = 2,
    ATTRIBUTE_SECONDARY_COLOR = 3,
    ATTRIBUTE_EDGE_FLAG = 4,
    ATTRIBUTE_FOG_COORDINATE = 5,
    ATTRIBUTE_TEXCOORD0 = 6,  // units 0..7 are 6..13
    ATTRIBUTE_GENERIC_FIRST = 14,
    ATTRIBUTE_VIEW_RAY = 14,
    ATTRIBUTE_TANGENT = 15,
    ATTRIBUTE_BINORMAL = 16,
    ATTRIBUTE_GENERIC_LAST = 21,
    ATTRIBUTE_COUNT = 23  // entry 22 is stored but never appended, uploaded or bound
};

// Attribute classes selected by bind(mask).
enum BindMask : int {
    BIND_POSITION = 1,
    BIND_NORMAL = 2,
    BIND_COLOR = 4,
    BIND_SECONDARY_COLOR = 8,
    BIND_EDGE_FLAG = 16,
    BIND_FOG_COORDINATE = 32,
    BIND_TEXCOORDS = 64
};

// Per-vertex attribute lists and a triangle index list. An absent attribute is an empty list, so
// readers never meet null and every consumer must check the size before indexing.
class VertexData {
public:
    static constexpr int kTextureUnits = 8;
    static constexpr int kGenericAttributes = 8;

    // The always-empty lists handed out when nothing is found.
    static const AttributeList& emptyAttributeList();
    static const IndexList& emptyIndexList();

    VertexData() = default;
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;
    virtual ~VertexData() = default;

    // The list of attribute 0..22; empty when absent or for any other number.
    const AttributeList& getAttribute(int number) const;
    // The stored list of attribute 0..22 for in-place changes; throws std::out_of_range otherwise.
    AttributeList& editAttribute(int number);
    // Takes the list over; an empty list or a number outside 0..22 is ignored.
    void setAttribute(int number, AttributeList list);

    int getIndexCount() const { return static_cast<int>(indices.size()); }
    // Takes the list over; an empty list is ignored.
    void setIndices(IndexList list);
    // The stored index list for in-place rewriting, whether uploaded or not.
    IndexList& editIndexList() { return indices; }

    // Appends other's attributes 0..21 and indices (indices unshifted); returns the number of
    // positions this object had before. An attribute present on one side only is padded with
    // zero vectors on the other, so every attribute stays aligned with the positions.
    int append(const VertexData& other);
    // The same, taking other's lists over where this object has none instead of copying them.
    int append(VertexData&& other);
    // Adds delta to every index.
    void shiftIndices(int delta);
    // Gives the pages of the lists that view a mapped file back to the system, which reads them
    // from the file again when they are next needed: once uploaded, a mesh's lists are read only
    // now and then (physics near the walker, merging), and would otherwise stay resident.
    void releaseViewedPages() const;

    // The index list; empty when absent or when draws read it from a buffer object instead.
    virtual const IndexList& getIndices() const = 0;
    // The list of a generic attribute 14..21; empty for other numbers or when absent.
    virtual const AttributeList& getGenericAttribute(int number) const = 0;
    // For 14..21 and a non-empty list: stores it, and the location when none is set yet.
    virtual void setGenericAttribute(int number, AttributeList list, unsigned location) = 0;
    virtual void setAttributeLocation(int number, unsigned location) = 0;
    virtual bool upload() = 0;
    // Uploads when the data is first bound for drawing instead of now, so that what is never
    // drawn costs the driver nothing; data that binds nothing uploads now.
    virtual void uploadAtFirstBind() { upload(); }
    virtual void bind(int mask) = 0;
    virtual void bindAll() = 0;
    virtual void unbind() = 0;
    // The client index list itself, also after upload.
    virtual const IndexList& getIndexList() const = 0;

    // See render/vertexreadback.h. Data whose upload gives no list up has nothing to read back.
    virtual bool canReadBackAttributes() const { return true; }
    virtual const AttributeList* attributeBeforeUpload(int number, AttributeList& scratch) const {
        (void)scratch;
        return &getAttribute(number);
    }

protected:
    static bool isAttributeNumber(int number) { return number >= 0 && number < ATTRIBUTE_COUNT; }
    static bool isGenericNumber(int number) {
        return number >= ATTRIBUTE_GENERIC_FIRST && number <= ATTRIBUTE_GENERIC_LAST;
    }
    const IndexList& clientIndices() const { return indices; }
    // Frees the client copy of an attribute (capacity included).
    void releaseAttribute(int number);

private:
    // movable is other itself when its lists may be taken over, null when they must be copied.
    int appendFrom(const VertexData& other, VertexData* movable);

    std::array<AttributeList, ATTRIBUTE_COUNT> attributes;
    IndexList indices;
};

}  // namespace zelvanor::render
