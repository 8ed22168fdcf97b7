/*
 * Reads binary values from a block of memory, checking before each read that enough bytes are left
 * and then moving cur past them. The first failure is kept with its reason and offset, and from
 * then on every read returns false, so a caller can chain reads and test the outcome once. The
 * input is not copied: it must outlive the reader, the windows made by readWindow and the pointers
 * from readInPlace.
 */
#include "scene/bytereader.h"

#include <cstring>
#include <iterator>

#include "engine/logger.h"

namespace zelvanor {
namespace scene {
namespace {

constexpr bool kLittleEndianHost = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Each byte is widened to unsigned before the shift, because a byte promoted to int and shifted by
// 24 could reach the sign bit. The bytes 01 02 00 00 give 0x0201, which is 513.
std::uint32_t decode32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Copies count 32-bit little-endian words into out, whatever the host's byte order.
void copyWords(void* out, const unsigned char* in, std::size_t count) {
    if (kLittleEndianHost) {
        // memcpy must not be given null pointers even for zero bytes, and an empty array may have
        // no storage.
        if (count) std::memcpy(out, in, count * 4);
        return;
    }
    auto* words = static_cast<std::uint32_t*>(out);
    for (std::size_t i = 0; i < count; ++i) words[i] = decode32(in + i * 4);
}

// Presents the input's little-endian words as elements of T, so that a vector can be filled
// straight from the input.
template <typename T>
class WordIterator {
public:
    // copyWords counts in words of 4 bytes, so a size with a remainder would leave the last bytes
    // of an element unset.
    static_assert(sizeof(T) % 4 == 0, "elements are whole words");
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;

    explicit WordIterator(const unsigned char* at) : at(at) {}
    // Builds the element by copying, so the input needs no particular alignment for T.
    T operator*() const {
        T value;
        copyWords(&value, at, sizeof(T) / 4);
        return value;
    }
    WordIterator& operator++() {
        at += sizeof(T);
        return *this;
    }
    WordIterator operator++(int) {
        WordIterator before = *this;
        at += sizeof(T);
        return before;
    }
    bool operator==(const WordIterator& other) const { return at == other.at; }
    bool operator!=(const WordIterator& other) const { return at != other.at; }

private:
    const unsigned char* at;
};

// Filling through insert constructs each element once from the input, where a resize would first
// set values that are overwritten at once. The caller must already have checked that count *
// sizeof(T) bytes are there.
template <typename T>
void fillFromWords(std::vector<T>& list, const unsigned char* from, std::size_t count) {
    list.clear();
    list.reserve(count);
    list.insert(list.end(), WordIterator<T>(from), WordIterator<T>(from + count * sizeof(T)));
}

}  // namespace

ByteReader::ByteReader(const void* data, std::size_t size)
    : begin(static_cast<const unsigned char*>(data)), cur(begin), end(begin + size) {}

// Later failures do not replace the first one's reason and offset. The result is false in either
// case, so that a read can end with "return failAt(...)".
bool ByteReader::failAt(std::size_t where, const std::string& why) {
    if (!hasFailed) {
        hasFailed = true;
        reason = why;
        failedAt = where;
    }
    return false;
}

void ByteReader::fail(const std::string& why, std::size_t at) {
    failAt(at, why);
}

bool ByteReader::take(std::size_t count, const char* what) {
    return takeArray(count, 1, what);
}

bool ByteReader::takeArray(std::size_t count, std::size_t elementSize, const char* what) {
    if (hasFailed) return false;
    // Dividing avoids the overflow that count * elementSize could have with a huge count. With 10
    // bytes left and elements of 4 bytes, 2 pass and 3 fail. elementSize must not be zero.
    if (count > remaining() / elementSize) {
        return failAt(offset(),
                      formatMessage("the file ends inside %s (%zu bytes left)", what, remaining()));
    }
    return true;
}

bool ByteReader::readUInt8(std::uint8_t& value) {
    if (!take(1, "a byte")) return false;
    value = *cur++;
    return true;
}

bool ByteReader::readUInt16(std::uint16_t& value) {
    if (!take(2, "a 16-bit integer")) return false;
    value = static_cast<std::uint16_t>(cur[0] | cur[1] << 8);
    cur += 2;
    return true;
}

bool ByteReader::readUInt32(std::uint32_t& value) {
    if (!take(4, "a 32-bit integer")) return false;
    value = decode32(cur);
    cur += 4;
    return true;
}

// The low word comes first. When only that word is there, cur has already moved past it as the
// second read fails, but value is unchanged.
bool ByteReader::readUInt64(std::uint64_t& value) {
    std::uint32_t low = 0, high = 0;
    if (!readUInt32(low) || !readUInt32(high)) return false;
    value = static_cast<std::uint64_t>(high) << 32 | low;
    return true;
}

bool ByteReader::readInt32(std::int32_t& value) {
    if (!take(4, "a 32-bit integer")) return false;
    // The bit pattern is kept, so FF FF FF FF reads as -1.
    value = static_cast<std::int32_t>(decode32(cur));
    cur += 4;
    return true;
}

bool ByteReader::readUInt16BigEndian(std::uint16_t& value) {
    if (!take(2, "a 16-bit integer")) return false;
    // The first byte is the high one: 12 34 gives 0x1234, where readUInt16 gives 0x3412.
    value = static_cast<std::uint16_t>(cur[0] << 8 | cur[1]);
    cur += 2;
    return true;
}

bool ByteReader::readUInt32BigEndian(std::uint32_t& value) {
    if (!take(4, "a 32-bit integer")) return false;
    value = std::uint32_t(cur[0]) << 24 | std::uint32_t(cur[1]) << 16 | std::uint32_t(cur[2]) << 8 |
            std::uint32_t(cur[3]);
    cur += 4;
    return true;
}

bool ByteReader::readFloat(float& value) {
    if (!take(4, "a float")) return false;
    // Moves the bit pattern into the float; no numeric conversion takes place.
    copyWords(&value, cur, 1);
    cur += 4;
    return true;
}

bool ByteReader::readFloats(float* values, std::size_t count) {
    if (!takeArray(count, 4, "a float array")) return false;
    copyWords(values, cur, count);
    cur += count * 4;
    return true;
}

bool ByteReader::readUInt32s(std::uint32_t* values, std::size_t count) {
    if (!takeArray(count, 4, "an index array")) return false;
    copyWords(values, cur, count);
    cur += count * 4;
    return true;
}

bool ByteReader::readVec3s(std::vector<math::Vec3>& list, std::size_t count) {
    static_assert(sizeof(math::Vec3) == 12, "a vector is three packed floats");
    // Checking first means that an absurd count is refused before any memory is reserved for it,
    // and that list keeps its old contents on failure.
    if (!takeArray(count, sizeof(math::Vec3), "a float array")) return false;
    fillFromWords(list, cur, count);
    cur += count * sizeof(math::Vec3);
    return true;
}

bool ByteReader::readUInt32s(std::vector<std::uint32_t>& list, std::size_t count) {
    if (!takeArray(count, 4, "an index array")) return false;
    fillFromWords(list, cur, count);
    cur += count * 4;
    return true;
}

// Hands out the bytes as they lie in the input, with neither byte-order conversion nor a promise
// of alignment; a failed check gives null.
const unsigned char* ByteReader::readInPlace(std::size_t count, std::size_t elementSize) {
    if (!takeArray(count, elementSize, "an array")) return nullptr;
    const unsigned char* at = cur;
    cur += count * elementSize;
    return at;
}

bool ByteReader::readBytes(void* out, std::size_t count) {
    if (!take(count, "a byte block")) return false;
    if (count) std::memcpy(out, cur, count);
    cur += count;
    return true;
}

bool ByteReader::skip(std::size_t count) {
    if (!take(count, "a skipped block")) return false;
    cur += count;
    return true;
}

// The layout is a signed 32-bit length, that many characters and a zero byte the length does not
// count: "abc" takes 4 + 3 + 1 = 8 bytes.
bool ByteReader::readString(std::string& value, std::size_t maxLength) {
    std::size_t start = offset();
    std::int32_t length = 0;
    if (!readInt32(length)) return false;
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    if (length < 0 || static_cast<std::size_t>(length) > maxLength) {
        return failAt(start,
                      formatMessage("string length %d is outside 0..%zu", length, maxLength));
    }
    std::size_t n = static_cast<std::size_t>(length);
    if (!take(n + 1, "a string")) return false;
    if (cur[n] != 0) return failAt(offset() + n, "a string is not ended by a zero byte");
    value.assign(reinterpret_cast<const char*>(cur), n);
    cur += n + 1;
    return true;
}

bool ByteReader::readCount(std::size_t elementSize, std::size_t& count) {
    std::size_t start = offset();
    std::int32_t value = 0;
    if (!readInt32(value)) return false;
    if (value < 0) return failAt(start, formatMessage("negative count %d", value));
    count = static_cast<std::size_t>(value);
    // Refuses a count the rest of the input cannot hold, so that a list can be sized by it: with
    // 10 bytes left and elements of 4, a count of 3 fails. An elementSize of 0 skips this test.
    // count is already set here, so it means something only when the result is true.
    if (elementSize > 0 && count > remaining() / elementSize) {
        return failAt(start, formatMessage("count %d needs more bytes than the %zu left", value,
                                           remaining()));
    }
    return true;
}

bool ByteReader::readZeroEnded(std::string& value, std::size_t keep) {
    if (hasFailed) return false;
    // An empty range may have no storage at all, which memchr must not be given.
    const void* zero = atEnd() ? nullptr : std::memchr(cur, 0, remaining());
    if (!zero) {
        return failAt(offset(), "the file ends before a string's zero byte");
    }
    std::size_t length = static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - cur);
    // Only the first keep characters are stored, but the whole string is passed over: "abcdef"
    // with keep 4 gives "abcd" and moves cur by 7.
    value.assign(reinterpret_cast<const char*>(cur), length < keep ? length : keep);
    cur += length + 1;
    return true;
}

bool ByteReader::readWindow(std::size_t count, ByteReader& part) {
    if (!take(count, "a nested block")) return false;
    // The part ends after count bytes, so its reads cannot run into what follows the block, and a
    // failure in it is recorded there alone. Its origin is taken before cur moves on, so it marks
    // the block's start. This reader passes the whole block at once, however much of it the part
    // reads.
    part = ByteReader(cur, count);
    part.origin = offset();
    cur += count;
    return true;
}

}  // namespace scene
}  // namespace zelvanor
