/*
 * Checks the reads that fill a whole vector at once: on success the list is resized to the
 * requested count, on short input both list and read position stay as they were.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "scene/bytereader.h"

namespace zelvanor::scene {
namespace {

// Shifting out the low byte first fixes the byte order whatever the machine's own order is.
std::vector<unsigned char> littleEndianWords(const std::vector<std::uint32_t>& words) {
    std::vector<unsigned char> bytes;
    for (std::uint32_t w : words) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back((w >> shift) & 0xff);
    }
    return bytes;
}

// Copies the bit pattern; a cast would convert the number instead.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

TEST(ByteReaderListsTest, FillsVectorsAndIndicesReplacingOldContents) {
    const std::vector<unsigned char> bytes =
        littleEndianWords({bitsOf(1.5f), bitsOf(-2.0f), bitsOf(3.25f), bitsOf(4.0f), bitsOf(5.0f),
                           bitsOf(6.0f), 7, 0xfffffffe});
    ByteReader in(bytes.data(), bytes.size());
    // Both lists start longer than the two elements read, so leftovers would show in the sizes.
    std::vector<math::Vec3> vectors(5);
    std::vector<std::uint32_t> indices{9, 9, 9};
    ASSERT_TRUE(in.readVec3s(vectors, 2));
    ASSERT_TRUE(in.readUInt32s(indices, 2));
    ASSERT_EQ(vectors.size(), 2u);
    EXPECT_EQ(vectors[0].x, 1.5f);
    EXPECT_EQ(vectors[0].y, -2.0f);
    EXPECT_EQ(vectors[1].z, 6.0f);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{7, 0xfffffffe}));
    EXPECT_TRUE(in.atEnd());
}

TEST(ByteReaderListsTest, ShortInputFailsWithoutMovingOrTouchingTheList) {
    const std::vector<unsigned char> bytes = littleEndianWords({1, 2, 3, 4, 5});
    ByteReader in(bytes.data(), bytes.size());
    std::vector<math::Vec3> vectors{math::Vec3(8.0f, 8.0f, 8.0f)};
    // Two vectors need 24 bytes and only 20 are there; not even the first vector, which would fit,
    // may be stored.
    EXPECT_FALSE(in.readVec3s(vectors, 2));
    EXPECT_EQ(in.offset(), 0u);
    ASSERT_EQ(vectors.size(), 1u);
    EXPECT_EQ(vectors[0].x, 8.0f);
    std::vector<std::uint32_t> indices;
    EXPECT_FALSE(in.readUInt32s(indices, 6));
    EXPECT_TRUE(in.failed());
}

}  // namespace
}  // namespace zelvanor::scene
