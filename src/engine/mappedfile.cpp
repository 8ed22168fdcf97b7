/*
 * Gives read-only access to a whole file through a mapping that has a single owner, and holds two
 * helpers for bulk memory and descriptor reads. A null pointer with zero length means nothing is
 * mapped; opening, moving and closing all keep the two in step.
 */
#include "engine/mappedfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zelvanor {

MappedFile::MappedFile(MappedFile&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)), length(std::exchange(other.length, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // Releases the mapping held so far; without the self-check this would unmap the very bytes
        // being moved.
        close();
        bytes = std::exchange(other.bytes, nullptr);
        length = std::exchange(other.length, 0);
    }
    return *this;
}

MappedFile::~MappedFile() {
    close();
}

namespace {

void* mapped(int fd, std::size_t size) {
    void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // mmap reports failure as MAP_FAILED, which is not null.
    return view == MAP_FAILED ? nullptr : view;
}

}  // namespace

void prefaultPages(void* start, std::size_t bytes) {
    constexpr std::size_t kHugePage = 2 * 1024 * 1024;
    // Huge pages must be requested before the next call populates the range. Both calls are only
    // advice: if refused, pages arrive as they are touched.
    if (bytes >= kHugePage) madvise(start, bytes, MADV_HUGEPAGE);
    madvise(start, bytes, MADV_POPULATE_WRITE);
}

bool readAllBytesAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
    auto* bytes = static_cast<unsigned char*>(into);
    while (size > 0) {
        const ssize_t read = pread(fd, bytes, size, static_cast<off_t>(offset));
        if (read < 0 && errno == EINTR) continue;
        // Zero means the file ended early.
        if (read <= 0) return false;
        bytes += read;
        offset += static_cast<std::uint64_t>(read);
        size -= static_cast<std::size_t>(read);
    }
    return true;
}

bool MappedFile::open(const std::string& path) {
    close();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Empty files are excluded because mmap rejects a zero length.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        bytes = mapped(fd, size);
        if (bytes) length = size;
    }
    ::close(fd);
    return bytes != nullptr;
}

void MappedFile::close() {
    if (bytes) munmap(bytes, length);
    bytes = nullptr;
    length = 0;
}

}  // namespace zelvanor
