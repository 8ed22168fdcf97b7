#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvanor {
namespace scene {

// Bounds-checked little-endian reader over a block of bytes. The first failed read records why
// and where, and every later read fails too, so a caller may check once after a run of reads.
// Every check compares a request with the bytes left, so no length can overflow a pointer.
class ByteReader {
public:
    ByteReader(const void* data, std::size_t size);

    bool readInt32(std::int32_t& value);
    bool readFloat(float& value);
    bool readFloats(float* values, std::size_t count);
    bool readUInt32s(std::uint32_t* values, std::size_t count);
    bool readBytes(void* out, std::size_t count);
    bool skip(std::size_t count);
    // Length, characters and a zero byte; a length outside 0..maxLength is an error.
    bool readString(std::string& value, std::size_t maxLength = 1023);
    // A count of elements of elementSize bytes that must all still fit in the input.
    bool readCount(std::size_t elementSize, std::size_t& count);

    // Makes the reader fail with a reason the caller found at that offset.
    void fail(const std::string& reason, std::size_t at);

    bool failed() const { return hasFailed; }
    const std::string& failure() const { return reason; }
    std::size_t failureOffset() const { return failedAt; }
    std::size_t offset() const { return static_cast<std::size_t>(cur - begin); }
    std::size_t remaining() const { return static_cast<std::size_t>(end - cur); }

private:
    bool take(std::size_t count, const char* what);
    bool takeArray(std::size_t count, std::size_t elementSize, const char* what);
    bool failAt(std::size_t where, const std::string& why);

    const unsigned char* begin;
    const unsigned char* cur;
    const unsigned char* end;
    bool hasFailed = false;
    std::string reason;
    std::size_t failedAt = 0;
};

}  // namespace scene
}  // namespace zelvanor
