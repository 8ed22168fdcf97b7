/*
 * Supplies the collision shapes of one data file, reusing trees from its mapped cache for as long
 * as they match. The number of shapes handed out is also the index of the next cached record, so
 * open comes first, then shapeFor once per list in build order, then needsWriting and write. The
 * first mismatch makes the cache stale, and every later list gets a built tree.
 */
#include "world/treecache.h"

#include <algorithm>
#include <utility>

#include "world/inplacebvh.h"

namespace zelvanor {
namespace world {
namespace {

std::uint64_t indexHashOf(const MeshLists& lists) {
    return hashBytes(lists.indices->data(), lists.indices->size() * sizeof(uint32_t));
}

CachedTree recordOf(const MeshLists& lists, const MeshBox& box, std::uint64_t indexHash) {
    CachedTree record;
    record.vertices = static_cast<std::uint32_t>(lists.positions->size());
    record.triangles = static_cast<std::uint32_t>(lists.indices->size() / 3);
    record.indexHash = indexHash;
    const float low[3] = {box.min.x, box.min.y, box.min.z};
    const float high[3] = {box.max.x, box.max.y, box.max.z};
    std::copy(low, low + 3, record.boxMin);
    std::copy(high, high + 3, record.boxMax);
    return record;
}

MeshBox boxOf(const CachedTree& record) {
    return {math::Vec3(record.boxMin[0], record.boxMin[1], record.boxMin[2]),
            math::Vec3(record.boxMax[0], record.boxMax[1], record.boxMax[2])};
}

}  // namespace

TreeCache::TreeCache(std::string source) : sourcePath(std::move(source)) {}

TreeCache::~TreeCache() {
    // Runs before the members are destroyed, so the mapping these trees read is still there.
    for (btOptimizedBvh* tree : attached) InPlaceBvh::release(tree);
}

void TreeCache::open() {
    keyKnown = fileKeyOf(sourcePath, key);
    // Stays true on each early return below, which sends shapeFor to building.
    stale = true;
    if (!keyKnown) return;
    const std::string path = treecache::pathFor(sourcePath);
    mapped = std::make_unique<FileBytes>();
    std::string reason;
    if (!mapped->open(path)) {
        mapped.reset();
        return;
    }
    if (!treecache::read(bytes(), mapped->size(), key, records, reason)) {
        records.clear();
        mapped.reset();
        rejected = reason;
        return;
    }
    stale = false;
}

MeshShape TreeCache::shapeFor(const MeshLists& lists) {
    // Without a key the cache stays stale and nothing is written, so the hash is not needed.
    const std::uint64_t indexHash = keyKnown ? indexHashOf(lists) : 0;
    if (!stale && matchesNext(lists, indexHash)) return attachNext(lists);
    // Trees already attached still read the mapping, so it is kept; only the first reason is
    // recorded.
    if (!stale) reject("made from other triangle lists");
    const MeshBox box = boxOf(lists);
    MeshShape shape = buildMeshShape(lists, box);
    // The new shape owns this tree, so it must still exist when write runs.
    shapes.push_back({recordOf(lists, box, indexHash), shape.shape->getOptimizedBvh()});
    ++built;
    return shape;
}

bool TreeCache::matchesNext(const MeshLists& lists, std::uint64_t indexHash) const {
    const std::size_t next = shapes.size();
    if (next >= records.size()) return false;
    const CachedTree& record = records[next];
    return record.vertices == lists.positions->size() &&
           record.triangles == lists.indices->size() / 3 && record.indexHash == indexHash;
}

MeshShape TreeCache::attachNext(const MeshLists& lists) {
    const CachedTree& record = records[shapes.size()];
    btOptimizedBvh* tree = InPlaceBvh::attach(bytes() + record.offset, record.size);
    if (!tree) {
        reject("a tree Bullet did not take");
        // The cache is now stale, so this second call builds and cannot come back here.
        return shapeFor(lists);
    }
    attached.push_back(tree);
    shapes.push_back({record, tree});
    ++read;
    return buildMeshShape(lists, boxOf(record), tree);
}

const unsigned char* TreeCache::bytes() const {
    return reinterpret_cast<const unsigned char*>(mapped->data());
}

void TreeCache::reject(const std::string& reason) {
    stale = true;
    rejected = reason;
}

bool TreeCache::needsWriting() const {
    // With five records and three shapes taken, the file is rewritten even though nothing was
    // built.
    return keyKnown && (built > 0 || shapes.size() != records.size());
}

bool TreeCache::write(std::string& reason) {
    return treecache::write(treecache::pathFor(sourcePath), key, shapes, reason);
}

}  // namespace world
}  // namespace zelvanor
