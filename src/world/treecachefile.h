#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/filekey.h"

class btOptimizedBvh;

namespace zelvanor {
namespace world {

// One collision tree of a cache file: the triangle list it was built over and where its
// in-place block lies in the file.
struct CachedTree {
    std::uint32_t vertices = 0;
    std::uint32_t triangles = 0;
    std::uint64_t indexHash = 0;
    // The box of the triangles' vertices, given to the shape so that it need not walk them.
    float boxMin[3] = {0, 0, 0};
    float boxMax[3] = {0, 0, 0};
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// The derived file that keeps the collision trees of one data file's shapes, in the order the
// world builds them:
//   magic "ZVTREES\n", format version, Bullet layout signature, the source's key (size,
//   modification time, hash), tree count, hash of everything after the table, then one record
//   per tree and the trees' in-place blocks, each on a 16-byte boundary.
// Integers are little-endian; 64-bit ones are two 32-bit words, low word first.
namespace treecache {

constexpr std::uint32_t kFormatVersion = 1;

// The sibling of the data file at source that holds its trees.
std::string pathFor(const std::string& source);
// Whether path names such a sibling.
bool isCacheFile(const std::string& path);

// Checks the whole file: header, version, layout, that it was made from source, every record's
// place and counts, the hash of the blocks and every tree against its triangle count. On
// success trees holds the records; otherwise reason says why.
bool read(const unsigned char* bytes, std::size_t size, const FileKey& source,
          std::vector<CachedTree>& trees, std::string& reason);

// A tree to be written: its record (offset and size are filled in) and the tree itself.
struct TreeToWrite {
    CachedTree record;
    const btOptimizedBvh* bvh = nullptr;
};

// Writes the cache of source at path through a temporary file in the same folder renamed over
// it, so that a reader sees the old file or the new one, never a part. False with the reason
// (the folder's error, such as a read-only file system) when nothing was written.
bool write(const std::string& path, const FileKey& source, std::vector<TreeToWrite>& trees,
           std::string& reason);

}  // namespace treecache
}  // namespace world
}  // namespace zelvanor
