#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "math/vec3.h"

namespace zelvanor {
namespace scene {

// The longest string a scene file holds; the writer refuses longer ones.
constexpr std::size_t kMaxStringLength = 1023;

// Bounds-checked little-endian reader over a block of bytes, used for every binary format. The
// first failed read records why and where, and every later read fails too, so a caller may check
// once after a run of reads. Every check compares a request with the bytes left, so no length
// can overflow a pointer.
class ByteReader {
public:
    ByteReader(const void* data, std::size_t size);

    bool readUInt8(std::uint8_t& value);
    bool readUInt16(std::uint16_t& value);
    bool readUInt32(std::uint32_t& value);
    bool readInt32(std::int32_t& value);
    // Two 32-bit words, the low one first.
    bool readUInt64(std::uint64_t& value);
    // Big-endian forms, for the image headers that store their sizes so.
    bool readUInt16BigEndian(std::uint16_t& value);
    bool readUInt32BigEndian(std::uint32_t& value);
    bool readFloat(float& value);
    bool readFloats(float* values, std::size_t count);
    bool readUInt32s(std::uint32_t* values, std::size_t count);
    // Replace the list's contents with count elements, read in one pass without zeroing the list
    // first; a list reserved beforehand keeps its storage.
    bool readVec3s(std::vector<math::Vec3>& list, std::size_t count);
    bool readUInt32s(std::vector<std::uint32_t>& list, std::size_t count);
    // The next count elements of elementSize bytes where they lie in the input, or null (and a
    // failure) when the input ends first; moves past them.
    const unsigned char* readInPlace(std::size_t count, std::size_t elementSize);
    bool readBytes(void* out, std::size_t count);
    bool skip(std::size_t count);
    // Length, characters and a zero byte; a length outside 0..maxLength is an error.
    bool readString(std::string& value, std::size_t maxLength = kMaxStringLength);
    // A count of elements of elementSize bytes that must all still fit in the input.
    bool readCount(std::size_t elementSize, std::size_t& count);
    // Characters up to a zero byte, of which at most keep are kept; the zero byte is consumed.
    // Input that ends before a zero byte is an error.
    bool readZeroEnded(std::string& value, std::size_t keep);
    // Hands the next count bytes to part, a reader of their own that cannot read past them, and
    // moves past them. Offsets in part, its failure's included, still count from this reader's
    // start, so messages point into the whole input.
    bool readWindow(std::size_t count, ByteReader& part);

    // Makes the reader fail with a reason the caller found at that offset.
    void fail(const std::string& reason, std::size_t at);

    bool failed() const { return hasFailed; }
    const std::string& failure() const { return reason; }
    std::size_t failureOffset() const { return failedAt; }
    std::size_t offset() const { return origin + static_cast<std::size_t>(cur - begin); }
    std::size_t remaining() const { return static_cast<std::size_t>(end - cur); }
    bool atEnd() const { return cur == end; }

private:
    bool take(std::size_t count, const char* what);
    bool takeArray(std::size_t count, std::size_t elementSize, const char* what);
    bool failAt(std::size_t where, const std::string& why);

    std::size_t origin = 0;
    const unsigned char* begin;
    const unsigned char* cur;
    const unsigned char* end;
    bool hasFailed = false;
    std::string reason;
    std::size_t failedAt = 0;
};

}  // namespace scene
}  // namespace zelvanor
