/*
 * Queues ranges of mapped memory and gives their whole pages back together. add() stores a range
 * with its keeper and calls flush() once enough bytes wait; flush() sorts, joins neighbours into
 * runs and hands each to releaseWhole(), which trims it to page bounds. Nothing here locks, so
 * calls must not overlap between threads.
 */
#include "render/pagereleases.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace zelvanor::render {
namespace {

// A few meshes' lists: what the batch adds to the resident memory at most.
constexpr std::size_t kBatchBytes = std::size_t{4} << 20;

}  // namespace

PageReleases::PageReleases(std::size_t pageSize, std::size_t batchBytes, Release release)
    : pageSize(pageSize), batchBytes(batchBytes), release(std::move(release)) {}

void PageReleases::add(const void* data, std::size_t bytes, std::shared_ptr<const void> keeper) {
    if (bytes == 0) return;
    const auto first = reinterpret_cast<std::uintptr_t>(data);
    waiting.push_back(Range{first, first + bytes, std::move(keeper)});
    waitingBytes += bytes;
    if (waitingBytes >= batchBytes) flush();
}

void PageReleases::flush() {
    // The joining below looks only at the next range, so ranges of one mapping must be adjacent
    // and in address order.
    std::sort(waiting.begin(), waiting.end(), [](const Range& a, const Range& b) {
        return a.keeper != b.keeper ? a.keeper < b.keeper : a.first < b.first;
    });
    for (std::size_t i = 0; i < waiting.size();) {
        const Range& run = waiting[i];
        std::uintptr_t last = run.last;
        std::size_t next = i + 1;
        for (; next < waiting.size() && waiting[next].keeper == run.keeper &&
               waiting[next].first < last + pageSize;
             ++next) {
            // A range may end inside the run, so the end must not move back.
            last = std::max(last, waiting[next].last);
        }
        releaseWhole(run.first, last);
        i = next;
    }
    // Dropping the keepers may unmap the memory, so this comes after the releases.
    waiting.clear();
    waitingBytes = 0;
}

void PageReleases::releaseWhole(std::uintptr_t first, std::uintptr_t last) const {
    // With 4096-byte pages, bytes 5000 to 13000 give back 8192 to 12288; a range that covers no
    // whole page gives back nothing.
    const std::uintptr_t start = (first + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t end = last / pageSize * pageSize;
    if (end > start) release(start, end);
}

PageReleases& mappedPageReleases() {
    static PageReleases releases(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), kBatchBytes,
                                 [](std::uintptr_t start, std::uintptr_t end) {
                                     // Later reads of these pages load them from the file again.
                                     madvise(reinterpret_cast<void*>(start), end - start,
                                             MADV_DONTNEED);
                                 });
    return releases;
}

}  // namespace zelvanor::render
