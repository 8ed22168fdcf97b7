/*
 * Turns numbers, raw blocks and strings into bytes on a stream, numbers with their low byte first.
 * Number writes go through writeWords, and all output ends in writeRaw, which keeps the byte count
 * that padTo aligns against. An overlong string puts nothing on the stream and is only remembered,
 * so the caller has to ask for it, and for the stream's state, after writing.
 */
#include "scene/bytewriter.h"

#include <cstring>

#include "scene/bytereader.h"

namespace zelvanor {
namespace scene {
namespace {

constexpr bool kLittleEndianHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

void encode32(std::uint32_t v, char* p) {
    p[0] = static_cast<char>(v & 0xff);
    p[1] = static_cast<char>((v >> 8) & 0xff);
    p[2] = static_cast<char>((v >> 16) & 0xff);
    p[3] = static_cast<char>((v >> 24) & 0xff);
}

}  // namespace

void ByteWriter::writeRaw(const char* bytes, std::size_t count) {
    // The count grows by the size requested, even when the stream has failed.
    out.write(bytes, static_cast<std::streamsize>(count));
    written += count;
}

void ByteWriter::writeWords(const void* words, std::size_t count) {
    if (kLittleEndianHost) {
        writeRaw(static_cast<const char*>(words), count * 4);
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(words);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t v;
        // The words may be floats, which must not be read through an integer pointer, so the bits
        // are copied.
        std::memcpy(&v, bytes + i * 4, 4);
        char le[4];
        encode32(v, le);
        writeRaw(le, 4);
    }
}

void ByteWriter::writeInt32(std::int32_t value) {
    writeWords(&value, 1);
}

void ByteWriter::writeUInt64(std::uint64_t value) {
    const std::uint32_t words[] = {static_cast<std::uint32_t>(value),
                                   static_cast<std::uint32_t>(value >> 32)};
    writeUInt32s(words, 2);
}

void ByteWriter::writeFloat(float value) {
    writeWords(&value, 1);
}

void ByteWriter::writeFloats(const float* values, std::size_t count) {
    writeWords(values, count);
}

void ByteWriter::writeUInt32s(const std::uint32_t* values, std::size_t count) {
    writeWords(values, count);
}

void ByteWriter::writeBytes(const void* data, std::size_t count) {
    writeRaw(static_cast<const char*>(data), count);
}

void ByteWriter::writeString(const std::string& value) {
    if (value.size() > kMaxStringLength) {
        if (firstOverlong.empty()) firstOverlong = value;
        return;
    }
    writeInt32(static_cast<std::int32_t>(value.size()));
    // The extra byte is the terminating zero, which the length leaves out: "ab" gives length 2,
    // then three bytes.
    writeRaw(value.c_str(), value.size() + 1);
}

void ByteWriter::padTo(std::size_t alignment) {
    static const char zeros[16] = {};
    // With alignment 4, 10 bytes written give (4 - 2) % 4 = 2, and 12 give 0 through the outer
    // remainder. The alignment must be 1 to 17, as zeros holds 16 bytes.
    const std::size_t pad = (alignment - written % alignment) % alignment;
    writeRaw(zeros, pad);
}

}  // namespace scene
}  // namespace zelvanor
