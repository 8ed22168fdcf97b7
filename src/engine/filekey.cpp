#include "engine/filekey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/mappedfile.h"
#include "engine/xxhashdispatch.h"

namespace zelvanor {
namespace {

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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool hashed = hashDescriptor(fd, 0, size, hash);
    ::close(fd);
    return hashed;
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

// Read through a small buffer rather than mapped: faulting hundreds of megabytes of pages into
// the process (and giving them back) cost several times the hash itself in a virtual machine,
// while the buffer stays in the processor's cache between the copy and the hash.
bool hashDescriptor(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t& hash) {
    constexpr std::uint64_t kBuffer = 512 * 1024;
    std::unique_ptr<XXH3_state_t, decltype(&XXH3_freeState)> state(XXH3_createState(),
                                                                   &XXH3_freeState);
    if (!state || XXH3_64bits_reset(state.get()) != XXH_OK || from > to) return false;
    posix_fadvise(fd, static_cast<off_t>(from), 0, POSIX_FADV_SEQUENTIAL);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(kBuffer, to - from)));
    for (std::uint64_t at = from; at < to; at += buffer.size()) {
        if (to - at < buffer.size()) buffer.resize(static_cast<std::size_t>(to - at));
        if (!readAllBytesAt(fd, buffer.data(), buffer.size(), at)) return false;
        XXH3_64bits_update(state.get(), buffer.data(), buffer.size());
    }
    hash = XXH3_64bits_digest(state.get());
    return true;
}

std::uint64_t hashBytes(const void* data, std::size_t size) {
    return XXH3_64bits(data, size);
}

}  // namespace zelvanor
