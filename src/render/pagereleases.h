#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zelvanor::render {

// Pages of read-only file mappings given back to the system in batches. Every call that gives
// pages back makes the kernel flush the address translations of each core the process runs on,
// and the software rasteriser's threads run on all of them; a mesh's lists, and the meshes
// uploaded in the same frame, mostly lie side by side in their file, so one call covers many.
class PageReleases {
public:
    // Gives back the pages [start, end) of one mapping; both are multiples of the page size.
    using Release = std::function<void(std::uintptr_t start, std::uintptr_t end)>;

    PageReleases(std::size_t pageSize, std::size_t batchBytes, Release release);

    // Takes [data, data + bytes) of the mapping keeper keeps alive, which stays mapped until its
    // pages are given back; once batchBytes wait, gives everything back.
    void add(const void* data, std::size_t bytes, std::shared_ptr<const void> keeper);
    // Gives back the whole pages of what waits, ranges of one mapping less than a page apart
    // as one (the page they share goes too).
    void flush();

private:
    struct Range {
        std::uintptr_t first;
        std::uintptr_t last;
        std::shared_ptr<const void> keeper;
    };

    void releaseWhole(std::uintptr_t first, std::uintptr_t last) const;

    std::size_t pageSize;
    std::size_t batchBytes;
    Release release;
    std::vector<Range> waiting;
    std::size_t waitingBytes = 0;
};

// The process's batches, given back with madvise.
PageReleases& mappedPageReleases();

}  // namespace zelvanor::render
