#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class btOptimizedBvh;

namespace zelvanor {
namespace world {

// Bullet's quantised BVH in its in-place serialised form: the tree object's own bytes followed
// by its nodes and subtree headers. Bullet trusts such a block completely, so a block is
// checked here against the triangle list it will index before Bullet is given it.
class InPlaceBvh {
public:
    // Bytes the serialised form of bvh takes.
    static std::size_t sizeOf(const btOptimizedBvh& bvh);
    // Writes bvh into out, which holds sizeOf(bvh) bytes and starts on a 16-byte boundary.
    static bool write(const btOptimizedBvh& bvh, void* out, std::size_t size);

    // Whether the block is a quantised tree of this Bullet build, exactly size bytes long, whose
    // every leaf names a triangle below triangles and whose every jump stays inside the tree.
    static bool check(const unsigned char* block, std::size_t size, std::uint32_t triangles,
                      std::string& reason);
    // The tree over a checked block (16-byte aligned), which is only read: its nodes stay in
    // the block. Destroy it with release before the block goes away.
    static btOptimizedBvh* attach(const unsigned char* block, std::size_t size);
    static void release(btOptimizedBvh* bvh);

    // What a cache file records so that a block from another build is never read: a hash of
    // the Bullet version and the sizes of the tree object and its records.
    static std::uint64_t layoutSignature();
};

}  // namespace world
}  // namespace zelvanor
