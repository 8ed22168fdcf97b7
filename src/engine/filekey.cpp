#include "engine/filekey.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/mappedfile.h"
#include "engine/xxhashdispatch.h"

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

std::int64_t nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The hashes taken in this process, by path: several caches of one data file (its pieces, its
// collision trees) are checked at each start, and a file of hundreds of megabytes is hashed once.
// An entry holds while the file's inode, size and times are those it was hashed with; the change
// time moves with any write and cannot be set back.
struct HashedFile {
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::uint64_t hash = 0;

    bool sameAs(const HashedFile& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
};

std::mutex hashedLock;
std::unordered_map<std::string, HashedFile>& hashedFiles() {
    static std::unordered_map<std::string, HashedFile> files;
    return files;
}

bool statOf(const std::string& path, HashedFile& file) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.size = static_cast<std::uint64_t>(info.st_size);
    file.modifiedNs = nanoseconds(info.st_mtim);
    file.changedNs = nanoseconds(info.st_ctim);
    return true;
}

bool hashWhole(const std::string& path, std::uint64_t size, std::uint64_t& hash) {
    if (size == 0) {
        hash = hashBytes(nullptr, 0);
        return true;
    }
    MappedFile file;
    if (!file.open(path) || file.size() != size) return false;
    hash = hashMapped(file);
    return true;
}

}  // namespace

bool statFileKey(const std::string& path, FileKey& key) {
    HashedFile file;
    if (!statOf(path, file)) return false;
    key.size = file.size;
    key.modifiedNs = file.modifiedNs;
    return true;
}

bool fileKeyOf(const std::string& path, FileKey& key) {
    HashedFile now;
    if (!statOf(path, now)) return false;
    key.size = now.size;
    key.modifiedNs = now.modifiedNs;
    std::lock_guard<std::mutex> hold(hashedLock);
    auto known = hashedFiles().find(path);
    if (known != hashedFiles().end() && known->second.sameAs(now)) {
        key.hash = known->second.hash;
        return true;
    }
    if (!hashWhole(path, now.size, now.hash)) return false;
    hashedFiles()[path] = now;
    key.hash = now.hash;
    return true;
}

std::uint64_t hashBytes(const void* data, std::size_t size) {
    return XXH3_64bits(data, size);
}

}  // namespace zelvanor
