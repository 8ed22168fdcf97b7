#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/filekey.h"

namespace zelvanor {
namespace piececache {

// The derived file that keeps a scene file's objects as the viewer draws them, its large objects
// already cut into culling-sized pieces, so that start-up reads the pieces instead of cutting:
//   magic "ZVPIECES", format version, the largest piece's triangle count, the source's key
//   (size, modification time, hash), the hash of the payload, then the payload: the pieces as a
//   scene file of their own (the data file's own format with its lists aligned, read by the same
//   checked reader), so that the pieces' lists are read in place from the mapped file.
// Integers are little-endian; 64-bit ones are two 32-bit words, low word first.
constexpr std::uint32_t kFormatVersion = 2;
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 3 * 8 + 8;

struct Header {
    std::uint32_t pieceTriangles = 0;
    FileKey source;
    std::uint64_t payloadHash = 0;
};

// The sibling of the data file at source that holds its pieces.
std::string pathFor(const std::string& source);
// Whether path names such a sibling.
bool isCacheFile(const std::string& path);

std::string headerBytes(const Header& header);
// Checks magic and version and reads the rest; false with the reason otherwise.
bool readHeader(const unsigned char* bytes, std::size_t size, Header& header, std::string& reason);

}  // namespace piececache
}  // namespace zelvanor
