#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/filekey.h"
#include "fuzz_support.h"
#include "tree_fixture.h"
#include "world/inplacebvh.h"
#include "world/treecachefile.h"

namespace {

using zelvanor::world::CachedTree;
using zelvanor::world::InPlaceBvh;

// Where the cache header keeps the hash of the blocks and the tree count, and where the blocks
// start: an input whose hash is put right reaches the checks of the trees themselves.
constexpr std::size_t kPayloadHashAt = 44;
constexpr std::size_t kCountAt = 52;
constexpr std::size_t kHeaderSize = 56;
constexpr std::size_t kRecordSize = 56;

void sealBlocks(unsigned char* bytes, std::size_t size) {
    if (size < kHeaderSize) return;
    std::int32_t count = 0;
    std::memcpy(&count, bytes + kCountAt, sizeof count);
    if (count < 0) return;
    const std::uint64_t start = (kHeaderSize + std::uint64_t(count) * kRecordSize + 15) / 16 * 16;
    if (start > size) return;
    const std::uint64_t hash = zelvanor::hashBytes(bytes + start, size - start);
    std::memcpy(bytes + kPayloadHashAt, &hash, sizeof hash);
}

class NodeCounter : public btTriangleCallback {
public:
    void processTriangle(btVector3*, int, int) override { ++triangles; }
    int triangles = 0;
};

// A tree that passed is walked as the world would walk it: rays and boxes over its mesh.
void walk(const orvant::fuzz::TreeFixture& fixture, unsigned char* bytes, const CachedTree& tree) {
    for (bool western : {true, false}) {
        const zelvanor::world::MeshLists lists = fixture.lists(western);
        if (tree.vertices != lists.positions->size() ||
            tree.triangles != lists.indices->size() / 3) {
            continue;
        }
        btOptimizedBvh* bvh = InPlaceBvh::attach(bytes + tree.offset, tree.size);
        if (!bvh) std::abort();
        zelvanor::world::MeshShape shape =
            zelvanor::world::buildMeshShape(lists, zelvanor::world::boxOf(lists), bvh);
        NodeCounter counter;
        shape.shape->performRaycast(&counter, btVector3(-1, 5, -1), btVector3(7, -5, 7));
        shape.shape->processAllTriangles(&counter, btVector3(1, -1, 1), btVector3(4, 2, 4));
        shape.shape.reset();
        InPlaceBvh::release(bvh);
        return;
    }
}

void readOnce(const orvant::fuzz::TreeFixture& fixture, unsigned char* bytes, std::size_t size) {
    std::vector<CachedTree> trees;
    std::string reason;
    if (!zelvanor::world::treecache::read(bytes, size, orvant::fuzz::TreeFixture::kSource, trees,
                                          reason)) {
        if (reason.empty()) std::abort();
        return;
    }
    for (const CachedTree& tree : trees) walk(fixture, bytes, tree);
}

}  // namespace

// Cache files as a start meets them (mapped on a page boundary, so 16-byte aligned): as they
// come, and with the hash of their blocks made to match.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    static const orvant::fuzz::TreeFixture fixture;
    std::unique_ptr<unsigned char, decltype(&std::free)> bytes(
        static_cast<unsigned char*>(std::aligned_alloc(16, (size + 16) / 16 * 16)), &std::free);
    if (size > 0) std::memcpy(bytes.get(), data, size);
    readOnce(fixture, bytes.get(), size);
    if (size > 0) std::memcpy(bytes.get(), data, size);
    sealBlocks(bytes.get(), size);
    readOnce(fixture, bytes.get(), size);
    return 0;
}
