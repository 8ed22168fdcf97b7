#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvanor {

// Bounds-checked little-endian cursor over a range of a 3DS file. Each chunk body gets a cursor
// of its own, so nothing inside a chunk can be read beyond it. Every check compares a request
// with the bytes left, never a computed end pointer, so a huge length cannot overflow.
class Reader3ds {
public:
    Reader3ds(const unsigned char* begin, const unsigned char* end) : cur(begin), end(end) {}

    std::size_t left() const { return static_cast<std::size_t>(end - cur); }
    bool atEnd() const { return cur == end; }
    const unsigned char* position() const { return cur; }

    bool readU8(std::uint8_t& value);
    bool readU16(std::uint16_t& value);
    bool readU32(std::uint32_t& value);
    bool readFloat(float& value);
    bool readFloats(float* values, std::size_t count);
    // A zero-terminated text of which at most keep characters are kept; false when the range
    // ends before the terminator.
    bool readText(std::string& value, std::size_t keep);
    bool skip(std::size_t count);
    // Hands the next count bytes to a cursor of their own and moves past them.
    bool split(std::size_t count, Reader3ds& part);

private:
    const unsigned char* cur;
    const unsigned char* end;
};

}  // namespace zelvanor
