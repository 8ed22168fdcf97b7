/*
 * Checks the vertex container on the CPU side: attribute lists are stored under small numbers
 * beside one index list, and append joins two such containers. The setter tests pin down which
 * calls are ignored, the append tests how lists of unequal length are padded and which data is
 * left behind. Most expected values come from lists whose x values count upwards, so a wrong
 * element shows as a wrong number.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "render/opengl/glvertexarray.h"

namespace {

using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;
using zelvanor::render::GLVertexArray;
using zelvanor::render::IndexList;

// Element i is (base + i, 0, 0), so x tells both the source list and the place in it: numbered(4,
// 100) ends with x = 103.
AttributeList numbered(int count, float base) {
    AttributeList list;
    for (int i = 0; i < count; ++i) list.emplace_back(base + i, 0.0f, 0.0f);
    return list;
}

TEST(VertexDataTest, AbsentListsAreEmptyNeverNull) {
    GLVertexArray data;
    // Reading tolerates numbers outside the table, such as -1 and 23, and gives an empty list;
    // editing number 23 has no list to hand out and throws.
    for (int number : {-1, 0, 6, 22, 23}) {
        EXPECT_TRUE(data.getAttribute(number).empty()) << number;
    }
    EXPECT_TRUE(data.getIndices().empty());
    EXPECT_TRUE(data.getIndexList().empty());
    EXPECT_EQ(0, data.getIndexCount());
    EXPECT_THROW(data.editAttribute(23), std::out_of_range);
}

TEST(VertexDataTest, SettersIgnoreEmptyListsAndKeepWhatWasThere) {
    GLVertexArray data;
    data.setAttribute(1, numbered(3, 0));
    data.setAttribute(1, AttributeList());
    data.setIndices({0, 1, 2});
    data.setIndices(IndexList());
    // The number 40 is out of range. The setter has to drop it quietly, since an exception here
    // would fail the test.
    data.setAttribute(40, numbered(3, 0));
    EXPECT_EQ(3u, data.getAttribute(1).size());
    EXPECT_EQ(3, data.getIndexCount());
}

TEST(VertexDataTest, GenericAttributesOnlyForNumbers14To21) {
    GLVertexArray data;
    data.setAttribute(5, numbered(2, 0));
    // Number 5 is outside 14 to 21, so neither the list nor location 4 may be stored, even though
    // ordinary attribute 5 already holds two elements.
    data.setGenericAttribute(5, numbered(2, 0), 4);
    data.setGenericAttribute(15, numbered(2, 0), 4);
    EXPECT_TRUE(data.getGenericAttribute(5).empty());
    EXPECT_EQ(2u, data.getGenericAttribute(15).size());
    EXPECT_EQ(0u, data.getAttributeLocation(5));
    EXPECT_EQ(4u, data.getAttributeLocation(15));
}

TEST(VertexDataTest, GenericAttributeKeepsAnEarlierLocation) {
    GLVertexArray data;
    // The order matters: a location set beforehand wins over the one passed with the list, so 3
    // stays and 7 is dropped.
    data.setAttributeLocation(15, 3);
    data.setGenericAttribute(15, numbered(2, 0), 7);
    EXPECT_EQ(3u, data.getAttributeLocation(15));

    // An empty list makes the whole call void, so location 9 is not recorded either.
    data.setGenericAttribute(16, AttributeList(), 9);
    EXPECT_EQ(0u, data.getAttributeLocation(16));
}

TEST(VertexDataTest, AppendReturnsOldVertexCountAndLeavesIndicesUnshifted) {
    GLVertexArray target;
    target.setAttribute(0, numbered(10, 0));
    target.setIndices({0, 1, 2});
    GLVertexArray other;
    other.setAttribute(0, numbered(4, 100));
    other.setIndices({0, 1, 2, 2, 3, 0});

    // The result is the number of positions before the join, which is the index where the other
    // side's vertices now begin.
    EXPECT_EQ(10, target.append(other));
    EXPECT_EQ(14u, target.getAttribute(0).size());
    // Element 13 is the other list's element 3, after ten of the target's own: 100 + 3.
    EXPECT_FLOAT_EQ(103.0f, target.getAttribute(0)[13].x);
    // The joined indices are copied as they are, so the other side's 0 still names the target's
    // vertex 0 until somebody shifts it.
    EXPECT_EQ((IndexList{0, 1, 2, 0, 1, 2, 2, 3, 0}), target.getIndexList());
    EXPECT_EQ(9, target.getIndexCount());

    // Shifting moves the entire list, the target's own indices too: its 0, 1, 2 become 10, 11, 12.
    target.shiftIndices(10);
    EXPECT_EQ((IndexList{10, 11, 12, 10, 11, 12, 12, 13, 10}), target.getIndexList());
}

TEST(VertexDataTest, AppendKeepsAttributesAlignedWithPositions) {
    // Normals only on the first side, texture coordinates only on the second: both must still
    // hold one element per position afterwards, or later vertices would read another's data.
    GLVertexArray target;
    target.setAttribute(0, numbered(2, 0));
    target.setAttribute(1, numbered(2, 10));
    GLVertexArray other;
    other.setAttribute(0, numbered(3, 20));
    other.setAttribute(6, numbered(3, 30));
    other.setGenericAttribute(15, numbered(3, 40), 0);

    target.append(other);

    // Two positions plus three make five, and each attribute present on either side has to reach
    // that length.
    for (int number : {0, 1, 6, 15}) {
        EXPECT_EQ(5u, target.getAttribute(number).size()) << number;
    }
    EXPECT_FLOAT_EQ(11.0f, target.getAttribute(1)[1].x);
    // The other side has no normals, so elements 2 to 4 are filled with zero vectors.
    EXPECT_EQ(Vec3(), target.getAttribute(1)[4]);
    // Here the gap is at the front: two zero vectors stand for the target's vertices, and the
    // other side's first coordinate lands at index 2.
    EXPECT_EQ(Vec3(), target.getAttribute(6)[1]);
    EXPECT_FLOAT_EQ(30.0f, target.getAttribute(6)[2].x);
    EXPECT_FLOAT_EQ(42.0f, target.getAttribute(15)[4].x);
}

TEST(VertexDataTest, AppendSkipsEntry22AndGenericLocations) {
    GLVertexArray target;
    GLVertexArray other;
    // Neither side has positions, so nothing is padded and generic attribute 16 arrives with
    // exactly its two elements.
    other.setAttribute(22, numbered(2, 0));
    other.setGenericAttribute(16, numbered(2, 0), 5);
    target.append(other);
    EXPECT_TRUE(target.getAttribute(22).empty());
    EXPECT_EQ(2u, target.getGenericAttribute(16).size());
    EXPECT_EQ(0u, target.getAttributeLocation(16));
}

TEST(VertexDataTest, AppendOfATemporaryTakesOverOnlyListsThisObjectLacks) {
    GLVertexArray target;
    target.setAttribute(0, numbered(2, 0));
    GLVertexArray other;
    other.setAttribute(0, numbered(3, 10));
    other.setAttribute(1, numbered(3, 20));
    other.setIndices({0, 1, 2});
    EXPECT_EQ(2, target.append(std::move(other)));
    EXPECT_EQ(5u, target.getAttribute(0).size());
    // Attribute 1 is missing in the target but cannot simply be taken over: two zero vectors must
    // precede it to match the two existing positions, which puts 20 + 2 at index 4.
    EXPECT_EQ(Vec3(), target.getAttribute(1)[1]);
    EXPECT_FLOAT_EQ(22.0f, target.getAttribute(1)[4].x);

    GLVertexArray empty;
    GLVertexArray full;
    full.setAttribute(6, numbered(3, 0));
    full.setIndices({2, 1, 0});
    // The address is taken before the move. Finding it again in the receiver proves that the
    // buffer itself changed hands and was not copied.
    const Vec3* coordinates = full.getAttribute(6).data();
    empty.append(std::move(full));
    EXPECT_EQ(coordinates, empty.getAttribute(6).data());
    EXPECT_EQ((IndexList{2, 1, 0}), empty.getIndexList());
}

TEST(VertexDataTest, AppendToItselfDoublesTheContents) {
    GLVertexArray data;
    data.setAttribute(0, numbered(2, 0));
    data.setIndices({0, 1});
    // Source and target are one object, so the list grows while it is being read. The old length
    // of 2 has to bound the copy, giving x values 0, 1, 0, 1.
    EXPECT_EQ(2, data.append(data));
    EXPECT_EQ(4u, data.getAttribute(0).size());
    EXPECT_FLOAT_EQ(1.0f, data.getAttribute(0)[3].x);
    EXPECT_EQ((IndexList{0, 1, 0, 1}), data.getIndexList());
}

}  // namespace
