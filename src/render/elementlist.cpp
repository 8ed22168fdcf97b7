/*
 * Gives the whole pages inside a byte range back to the system.
 */
#include "render/elementlist.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace zelvanor::render {

void releaseMappedPages(const void* data, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(data);
    // Rounds inwards, sparing partly covered pages: with 4096-byte pages, 100 to 9000 releases
    // 4096 to 8192.
    const std::uintptr_t start = (first + page - 1) / page * page;
    const std::uintptr_t end = (first + bytes) / page * page;
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

}  // namespace zelvanor::render
