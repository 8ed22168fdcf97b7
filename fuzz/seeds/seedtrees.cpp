/*
 * Builds a collision tree for each half of the fixture's grid, lets the cache writer put both in a
 * scratch file, and stores the bytes read back as a single fuzz seed. A failed write ends the
 * process with status 1.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "seedfiles.h"
#include "tree_fixture.h"
#include "world/treecachefile.h"

namespace orvant::fuzz {

// The collision trees of the fixture's two triangle lists, written as a start would write them.
void writeTreeCacheSeeds(const std::string& folder) {
    const TreeFixture fixture;
    // Holds the shapes until the write is done, since each tree.bvh points to a tree its shape
    // owns.
    std::vector<zelvanor::world::MeshShape> shapes;
    std::vector<zelvanor::world::treecache::TreeToWrite> trees;
    for (bool western : {true, false}) {
        const zelvanor::world::MeshLists lists = fixture.lists(western);
        shapes.push_back(zelvanor::world::buildMeshShape(lists, zelvanor::world::boxOf(lists)));
        zelvanor::world::treecache::TreeToWrite tree;
        tree.record.vertices = static_cast<std::uint32_t>(lists.positions->size());
        // Three indices make a triangle: 18 cells of 6 indices give 108, so 36 triangles per half.
        tree.record.triangles = static_cast<std::uint32_t>(lists.indices->size() / 3);
        tree.bvh = shapes.back().shape->getOptimizedBvh();
        trees.push_back(tree);
    }
    mkdir(folder.c_str(), 0755);
    // The process id keeps runs that share a folder from overwriting each other's scratch file.
    const std::string path = folder + "/trees-" + std::to_string(getpid()) + ".bvh";
    std::string reason;
    if (!zelvanor::world::treecache::write(path, TreeFixture::kSource, trees, reason)) {
        std::fprintf(stderr, "cannot write the tree cache seed: %s\n", reason.c_str());
        std::exit(1);
    }
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    writeSeed(folder, "treecache", "grid.bvh", bytes);
}

}  // namespace orvant::fuzz
