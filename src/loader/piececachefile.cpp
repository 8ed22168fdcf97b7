#include "loader/piececachefile.h"

#include <cstring>
#include <sstream>

#include "scene/bytereader.h"
#include "scene/bytewriter.h"

namespace zelvanor {
namespace piececache {
namespace {

constexpr char kMagic[8] = {'Z', 'V', 'P', 'I', 'E', 'C', 'E', 'S'};
const char* const kSuffix = ".pieces";

bool readUInt64(scene::ByteReader& in, std::uint64_t& value) {
    std::uint32_t low = 0, high = 0;
    if (!in.readUInt32(low) || !in.readUInt32(high)) return false;
    value = static_cast<std::uint64_t>(high) << 32 | low;
    return true;
}

void writeUInt64(scene::ByteWriter& out, std::uint64_t value) {
    const std::uint32_t words[] = {static_cast<std::uint32_t>(value),
                                   static_cast<std::uint32_t>(value >> 32)};
    out.writeUInt32s(words, 2);
}

}  // namespace

std::string pathFor(const std::string& source) {
    return source + kSuffix;
}

bool isCacheFile(const std::string& path) {
    const std::size_t length = std::strlen(kSuffix);
    return path.size() > length && path.compare(path.size() - length, length, kSuffix) == 0;
}

std::string headerBytes(const Header& header) {
    std::ostringstream stream;
    scene::ByteWriter out(stream);
    out.writeBytes(kMagic, sizeof kMagic);
    out.writeUInt32s(&kFormatVersion, 1);
    out.writeUInt32s(&header.pieceTriangles, 1);
    writeUInt64(out, header.source.size);
    writeUInt64(out, static_cast<std::uint64_t>(header.source.modifiedNs));
    writeUInt64(out, header.source.hash);
    writeUInt64(out, header.payloadHash);
    return stream.str();
}

bool readHeader(const unsigned char* bytes, std::size_t size, Header& header, std::string& reason) {
    scene::ByteReader in(bytes, size);
    char magic[sizeof kMagic];
    std::uint32_t version = 0;
    std::uint64_t modified = 0;
    if (!in.readBytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        reason = "no piece cache";
    } else if (!in.readUInt32(version) || version != kFormatVersion) {
        reason = "cache of another format version";
    } else if (!in.readUInt32(header.pieceTriangles) || !readUInt64(in, header.source.size) ||
               !readUInt64(in, modified) || !readUInt64(in, header.source.hash) ||
               !readUInt64(in, header.payloadHash)) {
        reason = "cache cut short";
    } else {
        header.source.modifiedNs = static_cast<std::int64_t>(modified);
        return true;
    }
    return false;
}

}  // namespace piececache
}  // namespace zelvanor
