#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvanor {

// A regular file mapped read-only into memory, unmapped on destruction.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    // False for a missing, unreadable, empty or non-regular file.
    bool open(const std::string& path);
    void close();

    bool isOpen() const { return bytes != nullptr; }
    unsigned char* data() const { return static_cast<unsigned char*>(bytes); }
    std::size_t size() const { return length; }

private:
    void* bytes = nullptr;
    std::size_t length = 0;
};

// Makes the fresh pages [start, start + bytes), whole pages, in one call before they are
// filled, as 2 MB pages where the system offers them on request: filling hundreds of megabytes
// of fresh memory otherwise costs a page fault for each 4 KB.
void prefaultPages(void* start, std::size_t bytes);

// Reads size bytes at offset through the descriptor, retrying short and interrupted reads; false
// when they cannot all be read (the file ends before them).
bool readAllBytesAt(int fd, void* into, std::size_t size, std::uint64_t offset);

}  // namespace zelvanor
