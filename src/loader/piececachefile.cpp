/*
 * Names the piece cache files and converts their header to and from bytes. headerBytes and
 * readHeader must handle the same fields in the same order, and a change to that layout needs a
 * new kFormatVersion and a matching kHeaderSize.
 */
#include "loader/piececachefile.h"

#include <cstring>
#include <sstream>

#include "engine/derivedpath.h"
#include "scene/bytereader.h"
#include "scene/bytewriter.h"

namespace zelvanor {
namespace piececache {
namespace {

constexpr char kMagic[8] = {'Z', 'V', 'P', 'I', 'E', 'C', 'E', 'S'};
const char* const kSuffix = ".pieces";

}  // namespace

std::string pathFor(const std::string& source) {
    return derivedPath(source, kSuffix);
}

bool isCacheFile(const std::string& path) {
    return isDerivedPath(path, kSuffix);
}

// The fields fill 48 bytes: magic at 0, version at 8, piece size at 12, the source's size, time
// and hash at 16, 24 and 32, and the payload hash at 40.
std::string headerBytes(const Header& header) {
    std::ostringstream stream;
    scene::ByteWriter out(stream);
    out.writeBytes(kMagic, sizeof kMagic);
    out.writeUInt32s(&kFormatVersion, 1);
    out.writeUInt32s(&header.pieceTriangles, 1);
    out.writeUInt64(header.source.size);
    out.writeUInt64(static_cast<std::uint64_t>(header.source.modifiedNs));
    out.writeUInt64(header.source.hash);
    out.writeUInt64(header.payloadHash);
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
    } else if (!in.readUInt32(header.pieceTriangles) || !in.readUInt64(header.source.size) ||
               !in.readUInt64(modified) || !in.readUInt64(header.source.hash) ||
               !in.readUInt64(header.payloadHash)) {
        reason = "cache cut short";
    } else {
        // The signed time is stored as its unsigned bit pattern, so a time before the epoch, such
        // as -1, comes back unchanged.
        header.source.modifiedNs = static_cast<std::int64_t>(modified);
        return true;
    }
    return false;
}

}  // namespace piececache
}  // namespace zelvanor
