#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace zelvanor {
namespace scene {

// Writes little-endian 32-bit values and length-prefixed strings to a binary stream.
class ByteWriter {
public:
    explicit ByteWriter(std::ostream& out) : out(out) {}

    void writeInt32(std::int32_t value);
    // Two 32-bit words, the low one first.
    void writeUInt64(std::uint64_t value);
    void writeFloat(float value);
    void writeFloats(const float* values, std::size_t count);
    void writeUInt32s(const std::uint32_t* values, std::size_t count);
    void writeBytes(const void* data, std::size_t count);
    // Length, characters, then a zero byte. A string longer than readers accept is not written;
    // the first such string is kept for the error message.
    void writeString(const std::string& value);
    // Zero bytes up to the next multiple of alignment bytes written.
    void padTo(std::size_t alignment);

    std::size_t bytesWritten() const { return written; }

    bool good() const { return out.good(); }
    bool hasOverlongString() const { return !firstOverlong.empty(); }
    const std::string& firstOverlongString() const { return firstOverlong; }

private:
    void writeWords(const void* words, std::size_t count);

    void writeRaw(const char* bytes, std::size_t count);

    std::ostream& out;
    std::string firstOverlong;
    std::size_t written = 0;
};

}  // namespace scene
}  // namespace zelvanor
