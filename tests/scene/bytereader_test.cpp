#include "scene/bytereader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "scene/bytewriter.h"

namespace {

using zelvanor::scene::ByteReader;
using zelvanor::scene::ByteWriter;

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
    EXPECT_EQ(
        bytes({0xfe, 0xff, 0xff, 0xff, 0, 0, 0x80, 0x3f, 2, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0}),
        stream.str());

    std::string data = stream.str();
    ByteReader reader(data.data(), data.size());
    std::int32_t i = 0;
    float f = 0;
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
        EXPECT_EQ("unchanged", value) << c.what;
    }
    std::string exact = bytes({0xff, 0x03, 0, 0}) + std::string(1023, 'a') + bytes({0});
    ByteReader reader(exact.data(), exact.size());
    std::string value;
    EXPECT_TRUE(reader.readString(value));
    EXPECT_EQ(1023u, value.size());
}

TEST(ByteReaderTest, CountMustFitInTheBytesLeftAndFailureSticks) {
    std::string data = bytes({0xff, 0xff, 0xff, 0x7f, 2, 0, 0, 0}) + std::string(24, '\0');
    ByteReader reader(data.data(), data.size());
    std::size_t count = 0;
    EXPECT_FALSE(reader.readCount(12, count));
    EXPECT_EQ(0u, reader.failureOffset());

    ByteReader second(data.data() + 4, data.size() - 4);
    EXPECT_TRUE(second.readCount(12, count));
    EXPECT_EQ(2u, count);
    std::vector<float> floats(7);
    EXPECT_FALSE(second.readFloats(floats.data(), 7));
    EXPECT_EQ(4u, second.failureOffset());
    float f;
    EXPECT_FALSE(second.readFloat(f));
    EXPECT_EQ(4u, second.failureOffset());
}

}  // namespace
