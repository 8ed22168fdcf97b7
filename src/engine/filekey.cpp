#include "engine/filekey.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <xxhash.h>

#include <algorithm>
#include <memory>

#include "engine/mappedfile.h"

namespace zelvanor {
namespace {

// A window at a time, each released once hashed: the pages of a file of hundreds of megabytes
// would otherwise all count as this process's memory until the end.
std::uint64_t hashMapped(const MappedFile& file) {
    constexpr std::size_t kWindow = 8 * 1024 * 1024;
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(),
                                                                   &XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK) return 0;
    madvise(file.data(), file.size(), MADV_SEQUENTIAL);
    for (std::size_t at = 0; at < file.size(); at += kWindow) {
        const std::size_t length = std::min(kWindow, file.size() - at);
        XXH3_64bits_update(state.get(), file.data() + at, length);
        madvise(file.data() + at, length, MADV_DONTNEED);
    }
    return XXH3_64bits_digest(state.get());
}

}  // namespace

bool statFileKey(const std::string& path, FileKey& key) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    key.size = static_cast<std::uint64_t>(info.st_size);
    key.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

bool fileKeyOf(const std::string& path, FileKey& key) {
    if (!statFileKey(path, key)) return false;
    if (key.size == 0) {
        key.hash = hashBytes(nullptr, 0);
        return true;
    }
    MappedFile file;
    if (!file.open(path) || file.size() != key.size) return false;
    key.hash = hashMapped(file);
    return true;
}

std::uint64_t hashBytes(const void* data, std::size_t size) {
    return XXH3_64bits(data, size);
}

}  // namespace zelvanor
