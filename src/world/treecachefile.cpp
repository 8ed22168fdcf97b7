/*
 * Reads and writes a binary file of serialised Bullet trees that are used in place. Reading goes
 * from cheap checks to dear ones: header, source key, record table, hash of the blocks, then each
 * tree. Writing gives the blocks their places, streams them while hashing, and then overwrites the
 * header. Both directions derive the start of the blocks from the tree count, so a changed field
 * means changing the size constants, the reading functions and headerBytes together.
 */
#include "world/treecachefile.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "engine/atomicfile.h"
#include "engine/derivedpath.h"
#include "engine/xxhashdispatch.h"
#include "scene/bytereader.h"
#include "scene/bytewriter.h"
#include "world/inplacebvh.h"

namespace zelvanor {
namespace world {
namespace treecache {
namespace {

constexpr char kMagic[8] = {'Z', 'V', 'T', 'R', 'E', 'E', 'S', '\n'};
// Adds up to 56 bytes: magic, version, layout, three key words, payload hash and tree count. The
// fields are written one by one, so no struct padding counts.
constexpr std::size_t kHeaderSize = 8 + 4 + 8 + 3 * 8 + 8 + 4;
// Also 56 bytes: two counts, the index hash, six box floats, offset and size.
constexpr std::size_t kRecordSize = 4 + 4 + 8 + 6 * 4 + 8 + 8;
constexpr std::size_t kAlignment = 16;
const char* const kSuffix = ".bvh";

// Rounds up to a multiple of 16: 168 becomes 176, and 176 stays as it is.
std::uint64_t alignUp(std::uint64_t value) {
    return (value + kAlignment - 1) / kAlignment * kAlignment;
}

// For two trees the table ends at 56 + 2 * 56 = 168, so the first block starts at 176.
std::uint64_t payloadStart(std::size_t trees) {
    return alignUp(kHeaderSize + trees * kRecordSize);
}

struct Header {
    std::uint32_t version = 0;
    std::uint64_t layout = 0;
    FileKey source;
    std::uint64_t payloadHash = 0;
};

// Each condition consumes its field as it tests it, so the branches must keep the file's order. A
// file that ends inside the version or the layout is reported as having another one, not as cut
// short.
bool readHeader(scene::ByteReader& in, Header& header, std::string& reason) {
    char magic[sizeof kMagic];
    std::uint64_t modified = 0;
    if (!in.readBytes(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        reason = "not a collision tree cache";
    } else if (!in.readUInt32(header.version) || header.version != kFormatVersion) {
        reason = "cache of another format version";
    } else if (!in.readUInt64(header.layout) || header.layout != InPlaceBvh::layoutSignature()) {
        reason = "cache of another Bullet build";
    } else if (!in.readUInt64(header.source.size) || !in.readUInt64(modified) ||
               !in.readUInt64(header.source.hash) || !in.readUInt64(header.payloadHash)) {
        reason = "cache cut short";
    } else {
        // The signed time travels as its unsigned bit pattern; the cast here undoes the one in
        // headerBytes.
        header.source.modifiedNs = static_cast<std::int64_t>(modified);
        return true;
    }
    return false;
}

// Short-circuiting runs the reads left to right, which must be the order headerBytes writes.
bool readRecord(scene::ByteReader& in, CachedTree& tree) {
    return in.readUInt32(tree.vertices) && in.readUInt32(tree.triangles) &&
           in.readUInt64(tree.indexHash) && in.readFloats(tree.boxMin, 3) &&
           in.readFloats(tree.boxMax, 3) && in.readUInt64(tree.offset) && in.readUInt64(tree.size);
}

// Blocks lie in file order after the table, on 16-byte boundaries, without overlapping.
bool placeIsSound(const CachedTree& tree, std::uint64_t& cursor, std::size_t fileSize) {
    // Size is held against fileSize before the subtraction, which therefore cannot wrap, and
    // offset + size then stays within the file. In a file of 1000 bytes, a block of 800 at 176
    // passes because 176 <= 200, and the cursor moves to 976. The comma expression moves it only
    // after every test has passed. Gaps between blocks are allowed.
    return tree.vertices > 0 && tree.triangles > 0 && tree.offset >= cursor &&
           tree.offset % kAlignment == 0 && tree.size > 0 && tree.size <= fileSize &&
           tree.offset <= fileSize - tree.size && (cursor = tree.offset + tree.size, true);
}

bool readRecords(scene::ByteReader& in, std::size_t fileSize, std::vector<CachedTree>& trees,
                 std::string& reason) {
    std::size_t count = 0;
    if (!in.readCount(kRecordSize, count)) {
        reason = "tree count out of range";
        return false;
    }
    trees.resize(count);
    // Starting behind the table keeps the first block from overlapping it.
    std::uint64_t cursor = payloadStart(count);
    for (CachedTree& tree : trees) {
        if (!readRecord(in, tree)) {
            reason = "cache cut short";
            return false;
        }
        if (!placeIsSound(tree, cursor, fileSize)) {
            reason = "tree record out of place";
            return false;
        }
    }
    // With trees the last block is already known to end inside the file, so this catches an empty
    // table: no trees still need 64 bytes. It also keeps size - start in read from wrapping.
    if (cursor > fileSize) {
        reason = "cache cut short";
        return false;
    }
    return true;
}

// The length depends on the number of trees alone, so the placeholder and the final header cover
// exactly the same bytes.
std::string headerBytes(const FileKey& source, std::uint64_t payloadHash,
                        const std::vector<TreeToWrite>& trees) {
    std::ostringstream stream;
    scene::ByteWriter out(stream);
    out.writeBytes(kMagic, sizeof kMagic);
    out.writeUInt32s(&kFormatVersion, 1);
    out.writeUInt64(InPlaceBvh::layoutSignature());
    out.writeUInt64(source.size);
    out.writeUInt64(static_cast<std::uint64_t>(source.modifiedNs));
    out.writeUInt64(source.hash);
    out.writeUInt64(payloadHash);
    out.writeInt32(static_cast<std::int32_t>(trees.size()));
    for (const TreeToWrite& tree : trees) {
        const CachedTree& record = tree.record;
        out.writeUInt32s(&record.vertices, 1);
        out.writeUInt32s(&record.triangles, 1);
        out.writeUInt64(record.indexHash);
        out.writeFloats(record.boxMin, 3);
        out.writeFloats(record.boxMax, 3);
        out.writeUInt64(record.offset);
        out.writeUInt64(record.size);
    }
    std::string bytes = stream.str();
    // Zeros fill the gap between the table and the first block.
    bytes.resize(payloadStart(trees.size()), '\0');
    return bytes;
}

// Lays the blocks out after the table; false when a tree cannot be serialised.
bool placeTrees(std::vector<TreeToWrite>& trees, std::size_t& largest) {
    std::uint64_t cursor = payloadStart(trees.size());
    largest = 0;
    for (TreeToWrite& tree : trees) {
        // Placement comes before any output, so a missing tree fails with nothing written to the
        // descriptor.
        if (!tree.bvh) return false;
        tree.record.size = InPlaceBvh::sizeOf(*tree.bvh);
        tree.record.offset = cursor;
        // A tree of 100 bytes at 176 ends at 276, and the next starts at 288; the record keeps the
        // true size of 100.
        cursor = alignUp(cursor + tree.record.size);
        largest = std::max<std::size_t>(largest, alignUp(tree.record.size));
    }
    return true;
}

// The header goes in last, once the hash of the blocks is known.
bool writeTrees(int fd, const FileKey& source, std::vector<TreeToWrite>& trees,
                std::string& reason) {
    std::size_t largest = 0;
    if (!placeTrees(trees, largest)) {
        reason = "a collision tree cannot be serialised";
        return false;
    }
    // aligned_alloc takes only whole multiples of the alignment.
    const std::size_t blockSize =
        (std::max(largest, kAlignment) + kAlignment - 1) / kAlignment * kAlignment;
    // One buffer, large enough for the largest padded block, serves every tree in turn. Memory
    // from aligned_alloc goes back through free, hence the deleter.
    std::unique_ptr<unsigned char, decltype(&std::free)> block(
        static_cast<unsigned char*>(std::aligned_alloc(kAlignment, blockSize)), &std::free);
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> hash(XXH3_createState(),
                                                                  &XXH3_freeState);
    if (!block || !hash || XXH3_64bits_reset(hash.get()) != XXH_OK) {
        reason = "out of memory";
        return false;
    }
    // Holds the header's place with a zero hash, so that the blocks appended after it land at the
    // offsets already recorded.
    const std::string placeholder = headerBytes(source, 0, trees);
    if (!writeAllBytes(fd, placeholder.data(), placeholder.size())) {
        reason = withErrnoText("cannot write");
        return false;
    }
    for (const TreeToWrite& tree : trees) {
        const std::size_t padded = alignUp(tree.record.size);
        if (!InPlaceBvh::write(*tree.bvh, block.get(), tree.record.size)) {
            reason = "a collision tree cannot be serialised";
            return false;
        }
        // Clears what an earlier, larger tree may have left behind the current one. The padding is
        // hashed and written with the block, the last block's included, because read hashes to the
        // end of the file.
        std::memset(block.get() + tree.record.size, 0, padded - tree.record.size);
        XXH3_64bits_update(hash.get(), block.get(), padded);
        if (!writeAllBytes(fd, block.get(), padded)) {
            reason = withErrnoText("cannot write");
            return false;
        }
    }
    const std::string header = headerBytes(source, XXH3_64bits_digest(hash.get()), trees);
    // pwrite goes to offset 0 whatever the current file position; a short write counts as failure.
    if (pwrite(fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) {
        reason = withErrnoText("cannot write");
        return false;
    }
    return true;
}

}  // namespace

std::string pathFor(const std::string& source) {
    return derivedPath(source, kSuffix);
}

bool isCacheFile(const std::string& path) {
    return isDerivedPath(path, kSuffix);
}

bool read(const unsigned char* bytes, std::size_t size, const FileKey& source,
          std::vector<CachedTree>& trees, std::string& reason) {
    scene::ByteReader in(bytes, size);
    Header header;
    if (!readHeader(in, header, reason)) return false;
    if (header.source != source) {
        reason = "made from another version of its file";
        return false;
    }
    // From here on a failure can leave trees partly or wholly filled, so the caller must discard
    // them, as TreeCache::open does.
    if (!readRecords(in, size, trees, reason)) return false;
    const std::uint64_t start = payloadStart(trees.size());
    // Covers the same bytes writeTrees fed to its hash piece by piece, so hashBytes has to give
    // the value of that 64-bit XXH3 stream.
    if (hashBytes(bytes + start, size - start) != header.payloadHash) {
        reason = "cache damaged";
        return false;
    }
    for (const CachedTree& tree : trees) {
        if (!InPlaceBvh::check(bytes + tree.offset, tree.size, tree.triangles, reason)) {
            return false;
        }
    }
    return true;
}

bool write(const std::string& path, const FileKey& source, std::vector<TreeToWrite>& trees,
           std::string& reason) {
    // The callback works on the caller's trees, so their offsets and sizes may be filled in even
    // when the write then fails.
    return replaceFileAtomically(
        path,
        [&](int fd, const std::string&, std::string& why) {
            return writeTrees(fd, source, trees, why);
        },
        reason);
}

}  // namespace treecache
}  // namespace world
}  // namespace zelvanor
