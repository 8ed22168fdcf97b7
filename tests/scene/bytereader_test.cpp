/*
 * Checks a reader that walks over a block of memory and never passes its end. Each read either
 * succeeds and advances, or fails, and from then on the reader stays failed and keeps the offset
 * of the first failure. The tests cover byte order, both string forms, exact and one-byte-short
 * input, counts large enough to overflow, and windows that narrow a reader to part of its input.
 * ByteWriter serves to confirm that both sides agree on the format.
 */
#include "scene/bytereader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "scene/bytewriter.h"

namespace {

using zelvanor::scene::ByteReader;
using zelvanor::scene::ByteWriter;

// Takes ints so that values such as 0xff can be listed without narrowing errors; the cast keeps
// the low eight bits.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

TEST(ByteReaderTest, WriterAndReaderUseLittleEndianAndZeroEndedStrings) {
    std::ostringstream stream;
    ByteWriter writer(stream);
    writer.writeInt32(-2);
    writer.writeFloat(1.0f);
    writer.writeString("ab");
    writer.writeString("");
    // The stored length leaves out the closing zero: "ab" is 2, two characters and a zero, and the
    // empty string is a zero length followed by one zero byte. 1.0f is 0x3f800000, hence 0, 0,
    // 0x80, 0x3f.
    EXPECT_EQ(
        bytes({0xfe, 0xff, 0xff, 0xff, 0, 0, 0x80, 0x3f, 2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0}),
        stream.str());

    std::string data = stream.str();
    ByteReader reader(data.data(), data.size());
    std::int32_t i = 0;
    float f = 0;
    // Both start as "x", so the empty result for b shows that the read really cleared it.
    std::string a = "x", b = "x";
    EXPECT_TRUE(reader.readInt32(i) && reader.readFloat(f) && reader.readString(a) &&
                reader.readString(b));
    EXPECT_EQ(-2, i);
    EXPECT_EQ(1.0f, f);
    EXPECT_EQ("ab", a);
    EXPECT_EQ("", b);
    EXPECT_EQ(0u, reader.remaining());
}

TEST(ByteReaderTest, RejectsBadStringsAndCountsAtTheirOffset) {
    // The offset tells which part was refused. {0, 4, 0, 0} is 1024, one over the limit, and
    // enough characters follow that only the limit can reject it: offset 0. A valid length of 5
    // with two characters left fails where the characters start, at 4. Length 1 followed by "ab"
    // fails at 5, where 'b' stands in place of the zero.
    struct Case {
        const char* what;
        std::string data;
        std::size_t offset;
    } cases[] = {
        {"length above 1023", bytes({0, 4, 0, 0}) + std::string(1025, 'a'), 0},
        {"negative length", bytes({0xff, 0xff, 0xff, 0xff}), 0},
        {"characters cut", bytes({5, 0, 0, 0, 'a', 'b'}), 4},
        {"no zero byte", bytes({1, 0, 0, 0, 'a', 'b'}), 5},
        {"length cut", bytes({1, 0}), 0},
    };
    for (const Case& c : cases) {
        ByteReader reader(c.data.data(), c.data.size());
        std::string value = "unchanged";
        EXPECT_FALSE(reader.readString(value)) << c.what;
        EXPECT_TRUE(reader.failed()) << c.what;
        EXPECT_EQ(c.offset, reader.failureOffset()) << c.what;
        // A failed read leaves the caller's string alone, so no half-read text can leak out.
        EXPECT_EQ("unchanged", value) << c.what;
    }
    // 0xff, 0x03 is 1023, the longest length accepted by default.
    std::string exact = bytes({0xff, 0x03, 0, 0}) + std::string(1023, 'a') + bytes({0});
    ByteReader reader(exact.data(), exact.size());
    std::string value;
    EXPECT_TRUE(reader.readString(value));
    EXPECT_EQ(1023u, value.size());
}

TEST(ByteReaderTest, CountMustFitInTheBytesLeftAndFailureSticks) {
    // The first count is 0x7fffffff, far more than the bytes left. The second is 2, followed by 24
    // bytes, exactly two elements of 12.
    std::string data = bytes({0xff, 0xff, 0xff, 0x7f, 2, 0, 0, 0}) + std::string(24, '\0');
    ByteReader reader(data.data(), data.size());
    std::size_t count = 0;
    EXPECT_FALSE(reader.readCount(12, count));
    EXPECT_EQ(0u, reader.failureOffset());

    ByteReader second(data.data() + 4, data.size() - 4);
    EXPECT_TRUE(second.readCount(12, count));
    EXPECT_EQ(2u, count);
    std::vector<float> floats(7);
    // Seven floats need 28 bytes, but 24 are left after the count.
    EXPECT_FALSE(second.readFloats(floats.data(), 7));
    EXPECT_EQ(4u, second.failureOffset());
    float f;
    // One float would fit in those 24 bytes. It is still refused because the reader has already
    // failed, and the reported offset stays that of the first failure.
    EXPECT_FALSE(second.readFloat(f));
    EXPECT_EQ(4u, second.failureOffset());
}

// One read of each kind with exactly the bytes it needs. A string stops early only after its
// length, so it fails one byte short at offset 4; every other read fails where it starts.
struct SizedRead {
    const char* what;
    // Just enough bytes for one read; the test also runs the read with the last one withheld.
    std::string exact;
    // Where the reader must stand, and report its failure, when that last byte is withheld.
    std::size_t failsAt;
    std::function<bool(ByteReader&)> read;
};

// The lambdas drop the values they read, since only success, failure and position matter here;
// other tests check the values.
std::vector<SizedRead> sizedReads() {
    const std::string five = "abcde";
    return {
        {"uint8", "a", 0,
         [](ByteReader& r) {
             std::uint8_t v;
             return r.readUInt8(v);
         }},
        {"uint16", "ab", 0,
         [](ByteReader& r) {
             std::uint16_t v;
             return r.readUInt16(v);
         }},
        {"uint32", "abcd", 0,
         [](ByteReader& r) {
             std::uint32_t v;
             return r.readUInt32(v);
         }},
        {"uint16 big-endian", "ab", 0,
         [](ByteReader& r) {
             std::uint16_t v;
             return r.readUInt16BigEndian(v);
         }},
        {"uint32 big-endian", "abcd", 0,
         [](ByteReader& r) {
             std::uint32_t v;
             return r.readUInt32BigEndian(v);
         }},
        {"int32", "abcd", 0,
         [](ByteReader& r) {
             std::int32_t v;
             return r.readInt32(v);
         }},
        {"float", "abcd", 0,
         [](ByteReader& r) {
             float v;
             return r.readFloat(v);
         }},
        {"floats", std::string(12, 'a'), 0,
         [](ByteReader& r) {
             float v[3];
             return r.readFloats(v, 3);
         }},
        {"uint32s", std::string(12, 'a'), 0,
         [](ByteReader& r) {
             std::uint32_t v[3];
             return r.readUInt32s(v, 3);
         }},
        {"bytes", five, 0,
         [](ByteReader& r) {
             char v[5];
             return r.readBytes(v, 5);
         }},
        {"skip", five, 0, [](ByteReader& r) { return r.skip(5); }},
        {"window", five, 0,
         [](ByteReader& r) {
             // An empty reader serves as a placeholder that readWindow replaces.
             ByteReader part(nullptr, 0);
             return r.readWindow(5, part);
         }},
        {"zero-ended", five + bytes({0}), 0,
         [](ByteReader& r) {
             std::string v;
             // Only two of the five characters are kept, yet all six bytes are consumed, so the
             // reader still ends at the exact end.
             return r.readZeroEnded(v, 2);
         }},
        {"string", bytes({1, 0, 0, 0, 'a', 0}), 4,
         [](ByteReader& r) {
             std::string v;
             // With the zero cut off, one byte is left where character and zero need two, so the
             // read fails at 4. Offset 5 is reported only when a byte is there but is not zero.
             return r.readString(v);
         }},
    };
}

TEST(ByteReaderTest, EveryReadFitsAtTheExactEndAndFailsOneByteShort) {
    for (const SizedRead& c : sizedReads()) {
        ByteReader fits(c.exact.data(), c.exact.size());
        EXPECT_TRUE(c.read(fits)) << c.what;
        EXPECT_TRUE(fits.atEnd()) << c.what;
        EXPECT_FALSE(fits.failed()) << c.what;

        // The missing last byte is still in memory: the reader must not look at it.
        ByteReader shortOne(c.exact.data(), c.exact.size() - 1);
        EXPECT_FALSE(c.read(shortOne)) << c.what;
        EXPECT_TRUE(shortOne.failed()) << c.what;
        EXPECT_EQ(c.failsAt, shortOne.failureOffset()) << c.what;
        // The failed reader has not moved past the point it reports; for the string that means the
        // length stays consumed.
        EXPECT_EQ(c.failsAt, shortOne.offset()) << c.what;
    }
}

TEST(ByteReaderTest, HugeCountsFailInsteadOfWrapping) {
    // The largest size_t, all bits set. A quarter of it plus 2, times four bytes, comes to kMax +
    // 5, which wraps to 4: a multiplied-out size would seem to fit easily.
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    // Counts whose byte size wraps to a small number if multiplied out.
    const std::size_t wrapsTo4 = kMax / 4 + 2;
    std::string data(64, 'x');
    // The targets are tiny, so these reads must be refused before anything is written.
    float floats[4];
    std::uint32_t words[4];
    char block[4];
    std::size_t count = 0;
    struct Case {
        const char* what;
        std::function<bool(ByteReader&)> read;
        // Most cases fail where they start, which is offset 1 because the loop skips one byte
        // first.
        std::size_t failsAt = 1;
    } cases[] = {
        {"floats max", [&](ByteReader& r) { return r.readFloats(floats, kMax); }},
        {"floats wrapping", [&](ByteReader& r) { return r.readFloats(floats, wrapsTo4); }},
        {"uint32s max", [&](ByteReader& r) { return r.readUInt32s(words, kMax); }},
        {"uint32s wrapping", [&](ByteReader& r) { return r.readUInt32s(words, wrapsTo4); }},
        {"bytes max", [&](ByteReader& r) { return r.readBytes(block, kMax); }},
        {"skip max", [&](ByteReader& r) { return r.skip(kMax); }},
        {"skip max minus 1", [&](ByteReader& r) { return r.skip(kMax - 1); }},
        {"window max",
         [&](ByteReader& r) {
             ByteReader p(nullptr, 0);
             return r.readWindow(kMax, p);
         }},
        // Both read their 32-bit number first; a count fails where it starts, a string after it.
        {"count of huge elements", [&](ByteReader& r) { return r.readCount(kMax / 2, count); }, 1},
        {"string kept to max",
         [&](ByteReader& r) {
             // The length is four 'x' bytes, 0x78787878. The raised limit lets it through, so the
             // check against the 59 bytes left has to stop it, at offset 5.
             std::string s;
             return r.readString(s, kMax);
         },
         5},
    };
    // A check written as cur + n > end would let these through: the sum wraps below end.
    for (const Case& c : cases) {
        ByteReader reader(data.data(), data.size());
        // Starting one byte in makes the sums dangerous: offset 1 plus kMax wraps to 0, which
        // would look like a position inside the data.
        ASSERT_TRUE(reader.skip(1));
        EXPECT_FALSE(c.read(reader)) << c.what;
        EXPECT_TRUE(reader.failed()) << c.what;
        EXPECT_EQ(c.failsAt, reader.failureOffset()) << c.what;
        EXPECT_LE(reader.offset(), 5u) << c.what;
    }
}

TEST(ByteReaderTest, SmallIntegersAreLittleEndianAndUnsigned) {
    // One byte, then two, then four, with no padding between them. The top bit is set in each
    // value, so sign extension would show in the results.
    std::string data = bytes({0xff, 0xfe, 0xff, 0x04, 0x03, 0x02, 0x81});
    ByteReader reader(data.data(), data.size());
    std::uint8_t byte = 0;
    std::uint16_t half = 0;
    std::uint32_t word = 0;
    ASSERT_TRUE(reader.readUInt8(byte) && reader.readUInt16(half) && reader.readUInt32(word));
    EXPECT_EQ(0xffu, byte);
    EXPECT_EQ(0xfffeu, half);
    EXPECT_EQ(0x81020304u, word);
}

TEST(ByteReaderTest, BigEndianIntegersPutTheHighByteFirst) {
    // The same byte pairs would give other numbers in little-endian order: fe ff is 0xfeff here
    // but 0xfffe there.
    std::string data = bytes({0xfe, 0xff, 0x81, 0x02, 0x03, 0x04});
    ByteReader reader(data.data(), data.size());
    std::uint16_t half = 0;
    std::uint32_t word = 0;
    ASSERT_TRUE(reader.readUInt16BigEndian(half) && reader.readUInt32BigEndian(word));
    EXPECT_EQ(0xfeffu, half);
    EXPECT_EQ(0x81020304u, word);
}

TEST(ByteReaderTest, ZeroEndedStringsKeepAtMostTheirCapAndConsumeTheZero) {
    struct Case {
        const char* what;
        std::string data;
        // Limits what is stored, not what is consumed: "abcd" with a limit of 2 yields "ab", but
        // the reader moves on to offset 5, behind the zero.
        std::size_t keep;
        bool ok;
        std::string value;
        // Stays 0 when no zero byte is found, since the search must not consume anything if it
        // fails.
        std::size_t offsetAfter;
    } cases[] = {
        {"shorter than the cap", bytes({'a', 'b', 0, 'z'}), 5, true, "ab", 3},
        {"cut to the cap", bytes({'a', 'b', 'c', 'd', 0, 'z'}), 2, true, "ab", 5},
        {"empty", bytes({0, 'z'}), 5, true, "", 1},
        {"no zero byte", bytes({'a', 'b'}), 5, false, "unchanged", 0},
        {"nothing left", "", 5, false, "unchanged", 0},
    };
    for (const Case& c : cases) {
        ByteReader reader(c.data.data(), c.data.size());
        std::string value = "unchanged";
        EXPECT_EQ(c.ok, reader.readZeroEnded(value, c.keep)) << c.what;
        EXPECT_EQ(c.value, value) << c.what;
        EXPECT_EQ(c.offsetAfter, reader.offset()) << c.what;
    }
}

TEST(ByteReaderTest, WindowsStayInsideTheirParentAndReportWholeInputOffsets) {
    std::string data = bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ByteReader whole(data.data(), data.size());
    ASSERT_TRUE(whole.skip(2));
    ByteReader outer(nullptr, 0);
    // The window takes offsets 2 to 7 and the parent jumps behind it to 8. The window counts from
    // the start of the whole input, so its own offset begins at 2, not 0.
    ASSERT_TRUE(whole.readWindow(6, outer));
    EXPECT_EQ(8u, whole.offset());
    EXPECT_EQ(2u, outer.offset());
    EXPECT_EQ(6u, outer.remaining());

    std::uint8_t byte = 0;
    ASSERT_TRUE(outer.readUInt8(byte));
    EXPECT_EQ(3, byte);
    ByteReader inner(nullptr, 0);
    // Six bytes are still in the whole input but only five are left in the outer window.
    ByteReader tooLong = outer;
    // The attempt runs on a copy because a failure sticks; on outer itself it would spoil the
    // reads that follow.
    EXPECT_FALSE(tooLong.readWindow(6, inner));
    EXPECT_EQ(3u, tooLong.failureOffset());
    // Takes the five bytes at offsets 3 to 7, leaving the outer window empty.
    ASSERT_TRUE(outer.readWindow(5, inner));
    EXPECT_TRUE(outer.atEnd());

    // Reads inside the window stop at its end although the input goes on.
    std::uint32_t word = 0;
    ASSERT_TRUE(inner.readUInt32(word));
    EXPECT_EQ(0x07060504u, word);
    std::uint16_t half = 0;
    // One byte is left in the window, at offset 7, and two are needed. The values 9 and 10 lie
    // behind it in the input but are out of reach.
    EXPECT_FALSE(inner.readUInt16(half));
    EXPECT_EQ(7u, inner.failureOffset());
    // A failure belongs to the window in which it happened; its parents can go on reading.
    EXPECT_FALSE(outer.failed());
    EXPECT_FALSE(whole.failed());
}

}  // namespace
