#include "world/inplacebvh.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/filekey.h"
#include "scene/bytereader.h"

namespace zelvanor {
namespace world {
namespace {

constexpr std::size_t kNodeSize = sizeof(btQuantizedBvhNode);
constexpr std::size_t kSubtreeSize = sizeof(btBvhSubtreeInfo);
// A leaf's link holds a part number above a triangle number. With 10 part bits the shift is 21,
// which leaves triangle numbers up to 2097151.
constexpr int kPartShift = 31 - MAX_NUM_PARTS_IN_BITS;
constexpr std::int32_t kTriangleMask = (1 << kPartShift) - 1;

// Where the tree object keeps the fields a serialised block is checked by. They are protected,
// so a derived class reads their places off a real object.
class BvhFields : public btQuantizedBvh {
public:
    struct Offsets {
        std::size_t aabbMin, aabbMax, quantization, version, nodeCount, quantized, traversal,
            subtreeCount;
    };
    static const Offsets& offsets() {
        static const Offsets found = measure();
        return found;
    }

private:
    static Offsets measure() {
        BvhFields probe;
        // Cast to the base first, so that the offsets count from the start of the Bullet tree,
        // which is what a block begins with.
        const auto* base =
            reinterpret_cast<const unsigned char*>(static_cast<btQuantizedBvh*>(&probe));
        auto at = [base](const void* field) {
            return static_cast<std::size_t>(static_cast<const unsigned char*>(field) - base);
        };
        return {at(&probe.m_bvhAabbMin),      at(&probe.m_bvhAabbMax),
                at(&probe.m_bvhQuantization), at(&probe.m_bulletVersion),
                at(&probe.m_curNodeIndex),    at(&probe.m_useQuantization),
                at(&probe.m_traversalMode),   at(&probe.m_subtreeHeaderCount)};
    }
};

struct Header {
    float aabbMin[3], aabbMax[3], quantization[3];
    std::int32_t version = 0, nodeCount = 0, traversal = 0, subtreeCount = 0;
    std::uint8_t quantized = 0;
};

bool readAt(const unsigned char* block, std::size_t size, std::size_t offset, void* out,
            std::size_t count) {
    // A new reader starts at the front of the block for each field, so fields can be read in any
    // order, and one past the end gives false.
    scene::ByteReader in(block, size);
    return in.skip(offset) && in.readBytes(out, count);
}

bool readHeader(const unsigned char* block, std::size_t size, Header& header) {
    const BvhFields::Offsets& at = BvhFields::offsets();
    return readAt(block, size, at.aabbMin, header.aabbMin, sizeof header.aabbMin) &&
           readAt(block, size, at.aabbMax, header.aabbMax, sizeof header.aabbMax) &&
           readAt(block, size, at.quantization, header.quantization, sizeof header.quantization) &&
           readAt(block, size, at.version, &header.version, sizeof header.version) &&
           readAt(block, size, at.nodeCount, &header.nodeCount, sizeof header.nodeCount) &&
           readAt(block, size, at.quantized, &header.quantized, sizeof header.quantized) &&
           readAt(block, size, at.traversal, &header.traversal, sizeof header.traversal) &&
           readAt(block, size, at.subtreeCount, &header.subtreeCount, sizeof header.subtreeCount);
}

bool finiteBox(const Header& header) {
    for (int axis = 0; axis < 3; ++axis) {
        const float low = header.aabbMin[axis], high = header.aabbMax[axis];
        const float scale = header.quantization[axis];
        // A flat box, with low equal to high, is accepted. The scale must be above zero because
        // Bullet multiplies by it to quantise a point and divides by it to get back.
        if (!std::isfinite(low) || !std::isfinite(high) || !(low <= high)) return false;
        if (!std::isfinite(scale) || !(scale > 0.0f)) return false;
    }
    return true;
}

std::uint64_t expectedSize(const Header& header) {
    // Worked out in 64 bits, where two 32-bit counts cannot overflow it. Negative counts would
    // wrap, so they must be refused before this is called. With 16-byte nodes and 32-byte subtree
    // headers, 3 nodes and 1 subtree add 80 bytes to the tree object.
    return sizeof(btQuantizedBvh) + btQuantizedBvh::getAlignmentSerializationPadding() +
           static_cast<std::uint64_t>(header.nodeCount) * kNodeSize +
           static_cast<std::uint64_t>(header.subtreeCount) * kSubtreeSize;
}

// Only the stackless walk is accepted: it visits node i + 1 or jumps by the escape index, so
// the checks below keep it inside the tree.
bool checkHeader(const Header& header, std::size_t size, std::string& reason) {
    // The version goes first, since the other fields can be relied on to mean the same only within
    // one Bullet version. The upper limit on size lets attach narrow it to unsigned.
    if (header.version != BT_BULLET_VERSION) {
        reason = "tree from another Bullet version";
    } else if (header.quantized != 1 || header.traversal != btQuantizedBvh::TRAVERSAL_STACKLESS) {
        reason = "not a quantised stackless tree";
    } else if (header.nodeCount <= 0 || header.subtreeCount < 0 ||
               header.subtreeCount > header.nodeCount) {
        reason = "node or subtree count out of range";
    } else if (expectedSize(header) != size || size > std::numeric_limits<unsigned int>::max()) {
        reason = "tree size does not match its counts";
    } else if (!finiteBox(header)) {
        reason = "tree bounds not finite";
    } else {
        return true;
    }
    return false;
}

bool checkNodes(scene::ByteReader& in, std::int32_t nodeCount, std::uint32_t triangles,
                std::string& reason) {
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        std::int32_t link = 0;
        if (!in.skip(kNodeSize - sizeof link) || !in.readInt32(link)) break;
        // The link is a node's last four bytes: a triangle when not negative, otherwise a jump
        // forward by its negated value. Node 5 with link -3 goes on to node 8, which is allowed in
        // a tree of 8 nodes because it ends the walk there. The lowest 32-bit value is refused, as
        // its negation does not fit.
        if (link >= 0) {
            if ((link >> kPartShift) != 0 ||
                static_cast<std::uint32_t>(link & kTriangleMask) >= triangles) {
                reason = "leaf names a triangle the mesh does not have";
                return false;
            }
        } else if (link == std::numeric_limits<std::int32_t>::min() ||
                   static_cast<std::int64_t>(i) - link > nodeCount) {
            reason = "node jumps out of the tree";
            return false;
        }
    }
    if (in.failed()) reason = in.failure();
    return !in.failed();
}

bool checkSubtrees(scene::ByteReader& in, std::int32_t subtreeCount, std::int32_t nodeCount,
                   std::string& reason) {
    for (std::int32_t i = 0; i < subtreeCount; ++i) {
        std::int32_t root = 0, length = 0;
        if (!in.skip(12) || !in.readInt32(root) || !in.readInt32(length) ||
            !in.skip(kSubtreeSize - 20)) {
            break;
        }
        // Added in 64 bits, as root plus length could overflow 32. Of 10 nodes, root 6 with length
        // 4 just fits; length 5 does not.
        if (root < 0 || length < 1 || static_cast<std::int64_t>(root) + length > nodeCount) {
            reason = "subtree outside the tree";
            return false;
        }
    }
    if (in.failed()) reason = in.failure();
    return !in.failed();
}

}  // namespace

std::size_t InPlaceBvh::sizeOf(const btOptimizedBvh& bvh) {
    return bvh.calculateSerializeBufferSize();
}

bool InPlaceBvh::write(const btOptimizedBvh& bvh, void* out, std::size_t size) {
    if (size != sizeOf(bvh) || reinterpret_cast<std::uintptr_t>(out) % 16 != 0) return false;
    // Padding inside the tree object is left as it is, so zeroing it keeps a file the same
    // from one build to the next.
    std::memset(out, 0, size);
    // A tree read in place is a plain quantised tree (see attach), whose table has no
    // serializeInPlace: the base's own serialize writes both kinds.
    const btQuantizedBvh& tree = bvh;
    return tree.serialize(out, static_cast<unsigned>(size), false);
}

bool InPlaceBvh::check(const unsigned char* block, std::size_t size, std::uint32_t triangles,
                       std::string& reason) {
    Header header;
    if (!readHeader(block, size, header)) {
        reason = "tree shorter than its header";
        return false;
    }
    if (!checkHeader(header, size, reason)) return false;
    scene::ByteReader in(block, size);
    // The nodes start here and the subtree headers follow them directly. checkNodes leaves the
    // reader at the first of those, so the two checks must run in this order.
    in.skip(sizeof(btQuantizedBvh) + btQuantizedBvh::getAlignmentSerializationPadding());
    return checkNodes(in, header.nodeCount, triangles, reason) &&
           checkSubtrees(in, header.subtreeCount, header.nodeCount, reason);
}

// Bullet's in-place load builds the tree object over the block's first bytes and points its
// arrays at the rest. Built over a copy of those bytes instead, with the arrays pointed back at
// the block, it writes nothing into the block: a read-only mapping serves, and no page of the
// file is copied or written.
btOptimizedBvh* InPlaceBvh::attach(const unsigned char* block, std::size_t size) {
    void* object = btAlignedAlloc(sizeof(btQuantizedBvh), 16);
    if (!object) return nullptr;
    std::memcpy(object, block, sizeof(btQuantizedBvh));
    btOptimizedBvh* tree =
        btOptimizedBvh::deSerializeInPlace(object, static_cast<unsigned>(size), false);
    if (!tree) {
        btAlignedFree(object);
        return nullptr;
    }
    auto* nodes = const_cast<unsigned char*>(block) + sizeof(btQuantizedBvh);
    QuantizedNodeArray& nodeArray = tree->getQuantizedNodeArray();
    const int nodeCount = nodeArray.size();
    nodeArray.initializeFromBuffer(nodes, nodeCount, nodeCount);
    BvhSubtreeInfoArray& subtrees = tree->getSubtreeInfoArray();
    const int subtreeCount = subtrees.size();
    subtrees.initializeFromBuffer(nodes + nodeCount * kNodeSize, subtreeCount, subtreeCount);
    return tree;
}

void InPlaceBvh::release(btOptimizedBvh* bvh) {
    if (!bvh) return;
    // Bullet made a plain quantised tree, whatever the pointer's type says.
    reinterpret_cast<btQuantizedBvh*>(bvh)->~btQuantizedBvh();
    btAlignedFree(bvh);
}

std::uint64_t InPlaceBvh::layoutSignature() {
    // Equal-sized integers leave no padding between them, so the hash depends on these values
    // alone and not on stray bytes.
    const std::uint32_t layout[] = {BT_BULLET_VERSION,    sizeof(btQuantizedBvh), kNodeSize,
                                    kSubtreeSize,         sizeof(btScalar),       sizeof(void*),
                                    MAX_NUM_PARTS_IN_BITS};
    return hashBytes(layout, sizeof layout);
}

}  // namespace world
}  // namespace zelvanor
