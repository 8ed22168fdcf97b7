#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvanor {

// What identifies a file's contents for data derived from it: its size, its modification time
// and a hash of its bytes (XXH3, 64 bits).
struct FileKey {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t hash = 0;

    bool operator==(const FileKey& other) const {
        return size == other.size && modifiedNs == other.modifiedNs && hash == other.hash;
    }
    bool operator!=(const FileKey& other) const { return !(*this == other); }
};

// Size and modification time only; false when the path is no readable regular file.
bool statFileKey(const std::string& path, FileKey& key);
// The whole key, the file's bytes hashed; false when the file cannot be read. The hash is taken
// from the process's hash memo where the file is unchanged since it was last hashed.
bool fileKeyOf(const std::string& path, FileKey& key);
// The hash (as hashBytes) of the bytes [from, to) of the file open at fd, whose path is path:
// from the hash memo where the file, to bytes long, is unchanged since, else read and remembered.
bool hashFileFrom(int fd, const std::string& path, std::uint64_t from, std::uint64_t to,
                  std::uint64_t& hash);

std::uint64_t hashBytes(const void* data, std::size_t size);
// The hash (as hashBytes) of the bytes [from, to) of an open file, read through the descriptor;
// false when they cannot all be read.
bool hashDescriptor(int fd, std::uint64_t from, std::uint64_t to, std::uint64_t& hash);

}  // namespace zelvanor
