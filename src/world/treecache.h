#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/filekey.h"
#include "loader/filebytes.h"
#include "world/meshshapes.h"
#include "world/treecachefile.h"

namespace zelvanor {
namespace world {

// The collision trees of one data file's shapes, asked for in the order the world builds them:
// taken from the cache file beside the data file when it was made from the file as it is now
// and from the same triangle lists, built otherwise and then written for the next start.
class TreeCache {
public:
    explicit TreeCache(std::string source);
    TreeCache(const TreeCache&) = delete;
    TreeCache& operator=(const TreeCache&) = delete;
    ~TreeCache();

    // Reads the data file's key and maps and checks its cache. Why an existing cache was not
    // used is kept in rejection.
    void open();
    // The shape over the next triangle list; it must not outlive this cache.
    MeshShape shapeFor(const MeshLists& lists);
    // A tree was built or the file holds trees no shape took, and the data file could be read.
    bool needsWriting() const;
    // False with the reason when the file could not be written.
    bool write(std::string& reason);

    const std::string& source() const { return sourcePath; }
    const std::string& rejection() const { return rejected; }
    int treesRead() const { return read; }
    int treesBuilt() const { return built; }

private:
    bool matchesNext(const MeshLists& lists, std::uint64_t indexHash) const;
    MeshShape attachNext(const MeshLists& lists);
    void reject(const std::string& reason);
    const unsigned char* bytes() const;

    std::string sourcePath;
    FileKey key;
    bool keyKnown = false;
    // Mapped read-only and guarded: the trees are read in place, and a cache cut by another
    // process reads as zeros, which walk as leaves of triangle 0, rather than ending the viewer.
    std::unique_ptr<FileBytes> mapped;
    std::vector<CachedTree> records;
    bool stale = false;
    std::string rejected;
    std::vector<btOptimizedBvh*> attached;
    // Every shape handed out, in order, as the file would record it.
    std::vector<treecache::TreeToWrite> shapes;
    int read = 0;
    int built = 0;
};

}  // namespace world
}  // namespace zelvanor
