#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelvanor {

// A file's bytes, mapped straight from the page cache where possible: a scene file is read once,
// and copying hundreds of megabytes into freshly zeroed memory cost more than parsing them.
// Another process may cut the file short while it is mapped; the pages past its new end would
// then end the program with SIGBUS. Here they read as zeros instead, and wasCut() says so.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    // False when the file cannot be opened or read.
    bool open(const std::string& path);

    const char* data() const { return mapped ? static_cast<const char*>(mapped) : copy.data(); }
    std::size_t size() const { return mapped ? length : copy.size(); }
    bool isMapped() const { return mapped != nullptr; }
    // Unmaps the pages wholly before offset, which the reader has left behind: otherwise the
    // whole file stays resident next to everything parsed from it, doubling the peak memory.
    // The bytes stay readable; a later read of them faults them in again from the page cache.
    void releaseBefore(std::size_t offset);
    // Whether the file was cut short under the mapping: the bytes read since may be zeros.
    bool wasCut() const;
    // The hash (as hashBytes) of the bytes from offset to the end. A mapped file is read through
    // the descriptor it was mapped from (reading the mapping would fault every page into the
    // process), or not at all where the hash memo knows the file unchanged. False when the bytes
    // cannot all be read.
    bool hashFrom(std::size_t offset, std::uint64_t& hash) const;

private:
    // Empty files, pipes, file systems that cannot map, and more files mapped at once than the
    // guard keeps watch over.
    bool readStream(const std::string& path);

    std::string path;
    void* mapped = nullptr;
    std::size_t length = 0;
    std::size_t released = 0;
    int guard = -1;
    int descriptor = -1;
    std::vector<char> copy;
};

}  // namespace zelvanor
