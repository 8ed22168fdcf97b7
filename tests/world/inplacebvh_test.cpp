/*
 * Serialises a real Bullet tree into one flat block of bytes and tests both outcomes of reading it
 * back: an intact block passes the check, attaches and answers a query, while a block with one
 * thing spoilt is refused for the expected reason. SerialisedGrid makes the block and hands out
 * pointers into its nodes and subtree records, through which a Craft overwrites a single field.
 * The calls go check, attach, use, release, and the bytes have to outlive the attached tree, which
 * reads them in place.
 */
#include "world/inplacebvh.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/case_name.h"
#include "world/meshshapes.h"

namespace zelvanor {
namespace world {
namespace {

using math::Vec3;

constexpr std::size_t kNodeSize = sizeof(btQuantizedBvhNode);
constexpr std::size_t kSubtreeSize = sizeof(btBvhSubtreeInfo);

// A serialised tree over a flat grid, in a 16-byte aligned block with room to spare.
struct SerialisedGrid {
    SerialisedGrid() {
        for (int z = 0; z <= 6; ++z) {
            for (int x = 0; x <= 6; ++x) positions.emplace_back(x, 0.0f, z);
        }
        for (uint32_t z = 0; z < 6; ++z) {
            for (uint32_t x = 0; x < 6; ++x) {
                // Corner a has its neighbour in x at a + 1 and in z at a + 7, since a row holds
                // seven points. The first cell gives the triangles 0, 7, 1 and 1, 7, 8, and the 36
                // cells make 72 triangles.
                const uint32_t a = z * 7 + x;
                indices.insert(indices.end(), {a, a + 7, a + 1, a + 1, a + 7, a + 8});
            }
        }
        const MeshLists lists{&positions, &indices};
        shape = buildMeshShape(lists, boxOf(lists));
        const btOptimizedBvh& tree = *shape.shape->getOptimizedBvh();
        size = InPlaceBvh::sizeOf(tree);
        // aligned_alloc takes a multiple of the alignment, and this rounding also leaves at least
        // 16 bytes spare: a size of 100 gets 128, a size of 96 gets 112. OneByteLonger claims one
        // byte too many and still stays inside the allocation.
        block.reset(static_cast<unsigned char*>(std::aligned_alloc(16, (size + 31) / 16 * 16)));
        EXPECT_TRUE(InPlaceBvh::write(tree, block.get(), size));
        subtrees = shape.shape->getOptimizedBvh()->getSubtreeInfoArray().size();
        // The block holds the tree object, then the nodes, then the subtree records, so the node
        // count is what remains once the other two are taken off.
        nodes = (size - sizeof(btQuantizedBvh) - subtrees * kSubtreeSize) / kNodeSize;
    }
    std::uint32_t triangles() const { return static_cast<std::uint32_t>(indices.size() / 3); }
    // The last four bytes of a 16-byte node, after six 16-bit box bounds. A negative value is an
    // inner node's jump, negated; any other value is a leaf's part and triangle number.
    std::int32_t* link(std::size_t node) {
        return reinterpret_cast<std::int32_t*>(block.get() + sizeof(btQuantizedBvh) +
                                               node * kNodeSize + 12);
    }
    // Skips the record's six 16-bit bounds; field 0 is then the index of the root node and field 1
    // the number of nodes in the subtree.
    std::int32_t* subtree(std::size_t index, int field) {
        return reinterpret_cast<std::int32_t*>(block.get() + sizeof(btQuantizedBvh) +
                                               nodes * kNodeSize + index * kSubtreeSize + 12 +
                                               4 * field);
    }
    // The loop has no bound of its own: it ends because a tree over triangles has leaves, so call
    // it while the links are intact.
    std::size_t firstLeaf() {
        std::size_t node = 0;
        while (*link(node) < 0) ++node;
        return node;
    }

    render::AttributeList positions;
    render::IndexList indices;
    MeshShape shape;
    std::unique_ptr<unsigned char, decltype(&std::free)> block{nullptr, &std::free};
    std::size_t size = 0, nodes = 0, subtrees = 0;
};

class TriangleCounter : public btTriangleCallback {
public:
    void processTriangle(btVector3*, int, int) override { ++triangles; }
    int triangles = 0;
};

// The block lies in pages that cannot be written, as a read-only mapping of a cache file does:
// attaching and walking the tree must only read it.
TEST(InPlaceBvhTest, AWrittenTreePassesAndAttachesOverPagesThatCannotBeWritten) {
    SerialisedGrid grid;
    std::string reason;
    ASSERT_TRUE(InPlaceBvh::check(grid.block.get(), grid.size, grid.triangles(), reason)) << reason;
    void* pages =
        mmap(nullptr, grid.size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(MAP_FAILED, pages);
    std::memcpy(pages, grid.block.get(), grid.size);
    // The pages had to be writable for the copy; from here on a write to them ends the process
    // instead of going unnoticed.
    ASSERT_EQ(0, mprotect(pages, grid.size, PROT_READ));

    btOptimizedBvh* tree = InPlaceBvh::attach(static_cast<unsigned char*>(pages), grid.size);
    ASSERT_NE(nullptr, tree);
    EXPECT_EQ(grid.subtrees, static_cast<std::size_t>(tree->getSubtreeInfoArray().size()));
    const MeshLists lists{&grid.positions, &grid.indices};
    {
        // The inner scope destroys the shape, which uses the attached tree, before the tree is
        // released and the pages are unmapped.
        MeshShape shape = buildMeshShape(lists, boxOf(lists), tree);
        TriangleCounter hits;
        // The box runs from 0.5 to 2.5 both ways and so touches cells 0, 1 and 2 of each axis:
        // nine cells of two triangles, 18 in all.
        shape.shape->processAllTriangles(&hits, btVector3(0.5f, -1, 0.5f),
                                         btVector3(2.5f, 1, 2.5f));
        EXPECT_EQ(18, hits.triangles);
    }
    InPlaceBvh::release(tree);
    munmap(pages, grid.size);
}

// Blocks Bullet would walk out of: each is refused before Bullet sees it.
struct Craft {
    std::string name;
    // Changes the block itself, or only the size or triangle count that the check is told.
    void (*spoil)(SerialisedGrid& grid, std::size_t& size, std::uint32_t& triangles);
    std::string reason;
};

class CraftedBlockTest : public ::testing::TestWithParam<Craft> {};

TEST_P(CraftedBlockTest, IsRefused) {
    SerialisedGrid grid;
    std::size_t size = grid.size;
    std::uint32_t triangles = grid.triangles();
    GetParam().spoil(grid, size, triangles);
    std::string reason;
    EXPECT_FALSE(InPlaceBvh::check(grid.block.get(), size, triangles, reason));
    // Matching part of the reason shows that the intended rule refused the block, not another one
    // that happened to fail first.
    EXPECT_NE(std::string::npos, reason.find(GetParam().reason)) << reason;
}

// Most values sit just past a limit. With 72 triangles the last valid leaf is 71, so a leaf of 72
// is refused, and so is an intact block checked against 71 triangles. LeafInAnotherPart sets the
// lowest bit of the part number, naming triangle 0 of part 1 where the mesh has only part 0.
// INT_MIN is a case of its own because negating it does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Blocks, CraftedBlockTest,
    ::testing::Values(
        Craft{"LeafBeyondTheTriangles",
              [](SerialisedGrid& grid, std::size_t&, std::uint32_t&) {
                  *grid.link(grid.firstLeaf()) = static_cast<std::int32_t>(grid.triangles());
              },
              "names a triangle"},
        Craft{"LeafInAnotherPart",
              [](SerialisedGrid& grid, std::size_t&, std::uint32_t&) {
                  *grid.link(grid.firstLeaf()) = 1 << (31 - MAX_NUM_PARTS_IN_BITS);
              },
              "names a triangle"},
        Craft{"MeshWithFewerTriangles",
              [](SerialisedGrid&, std::size_t&, std::uint32_t& triangles) { triangles -= 1; },
              "names a triangle"},
        Craft{"JumpPastTheEnd",
              [](SerialisedGrid& grid, std::size_t&, std::uint32_t&) {
                  *grid.link(0) = -static_cast<std::int32_t>(grid.nodes + 1);
              },
              "jumps out"},
        Craft{"JumpOfTheLeastInteger",
              [](SerialisedGrid& grid, std::size_t&, std::uint32_t&) { *grid.link(0) = INT_MIN; },
              "jumps out"},
        Craft{"SubtreeRootOutside",
              [](SerialisedGrid& grid, std::size_t&, std::uint32_t&) {
                  *grid.subtree(0, 0) = static_cast<std::int32_t>(grid.nodes);
              },
              "subtree outside"},
        Craft{"EmptySubtree",
              [](SerialisedGrid& grid, std::size_t&, std::uint32_t&) { *grid.subtree(0, 1) = 0; },
              "subtree outside"},
        Craft{"OneByteLonger", [](SerialisedGrid&, std::size_t& size, std::uint32_t&) { ++size; },
              "does not match"},
        Craft{"CutInsideTheNodes",
              [](SerialisedGrid& grid, std::size_t& size, std::uint32_t&) {
                  // Cuts on a node boundary with the header whole, so only comparing the size with
                  // the counts in the header can reveal it.
                  size = sizeof(btQuantizedBvh) + grid.nodes / 2 * kNodeSize;
              },
              "does not match"},
        Craft{"CutInsideTheObject",
              [](SerialisedGrid&, std::size_t& size, std::uint32_t&) { size = 20; },
              "shorter than its header"}),
    orvant::test::CaseName());

}  // namespace
}  // namespace world
}  // namespace zelvanor
