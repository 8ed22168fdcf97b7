#include "engine/filekey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/hashmemo.h"
#include "engine/mappedfile.h"
#include "engine/xxhashdispatch.h"

namespace zelvanor {
namespace {

// now is the wall-clock time before the identity was taken, as the memo's settle rule needs.
bool hashIdentified(int fd, const std::string& path, const FileIdentity& identity, std::int64_t now,
                    std::uint64_t from, std::uint64_t to, std::uint64_t& hash) {
    const bool whole = identity.size == to;
    HashMemo& memo = processHashMemo();
    if (whole && memo.find(path, from, identity, hash)) return true;
    if (!hashDescriptor(fd, from, to, hash)) return false;
    if (whole) memo.remember(path, from, identity, hash, now);
    return true;
}

}  // namespace

bool statFileKey(const std::string& path, FileKey& key) {
    FileIdentity identity;
    if (!identityOf(path, identity)) return false;
    key.size = identity.size;
    key.modifiedNs = identity.modifiedNs;
    return true;
}

bool fileKeyOf(const std::string& path, FileKey& key) {
    const std::int64_t now = wallClockNs();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    FileIdentity identity;
    const bool hashed = identityOf(fd, identity) &&
                        hashIdentified(fd, path, identity, now, 0, identity.size, key.hash);
    ::close(fd);
    key.size = identity.size;
    key.modifiedNs = identity.modifiedNs;
    return hashed;
}

bool hashFileFrom(int fd, const std::string& path, std::uint64_t from, std::uint64_t to,
                  std::uint64_t& hash) {
    const std::int64_t now = wallClockNs();
    FileIdentity identity;
    if (!identityOf(fd, identity)) return hashDescriptor(fd, from, to, hash);
    return hashIdentified(fd, path, identity, now, from, to, hash);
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
