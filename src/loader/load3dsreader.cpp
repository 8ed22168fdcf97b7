/*
 * Decodes little-endian values byte by byte, so the result does not depend on the machine's byte
 * order or alignment. A failed read leaves the cursor where it was.
 */
#include "loader/load3dsreader.h"

#include <cstring>

namespace zelvanor {

bool Reader3ds::readU8(std::uint8_t& value) {
    if (left() < 1) return false;
    value = *cur++;
    return true;
}

bool Reader3ds::readU16(std::uint16_t& value) {
    if (left() < 2) return false;
    value = static_cast<std::uint16_t>(cur[0] | cur[1] << 8);
    cur += 2;
    return true;
}

bool Reader3ds::readU32(std::uint32_t& value) {
    if (left() < 4) return false;
    // Widened before shifting, because a byte of 0x80 or more shifted by 24 would overflow a
    // signed int.
    value = std::uint32_t(cur[0]) | std::uint32_t(cur[1]) << 8 | std::uint32_t(cur[2]) << 16 |
            std::uint32_t(cur[3]) << 24;
    cur += 4;
    return true;
}

bool Reader3ds::readFloat(float& value) {
    std::uint32_t bits;
    if (!readU32(bits)) return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool Reader3ds::readFloats(float* values, std::size_t count) {
    // Dividing avoids the overflow that count * 4 could have; either all the values are read or
    // none.
    if (count > left() / 4) return false;
    for (std::size_t i = 0; i < count; ++i) readFloat(values[i]);
    return true;
}

bool Reader3ds::readText(std::string& value, std::size_t keep) {
    if (atEnd()) return false;
    const void* zero = std::memchr(cur, 0, left());
    if (!zero) return false;
    std::size_t length = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - cur);
    value.assign(reinterpret_cast<const char*>(cur), length < keep ? length : keep);
    // Moves past the whole text and its terminator, even when only the first keep characters were
    // stored.
    cur += length + 1;
    return true;
}

bool Reader3ds::skip(std::size_t count) {
    if (count > left()) return false;
    cur += count;
    return true;
}

bool Reader3ds::split(std::size_t count, Reader3ds& part) {
    if (count > left()) return false;
    part = Reader3ds(cur, cur + count);
    cur += count;
    return true;
}

}  // namespace zelvanor
