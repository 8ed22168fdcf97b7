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
    return view == MAP_FAILED ? nullptr : view;
}

bool readAll(int fd, unsigned char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t read = pread(fd, into + done, size - done, static_cast<off_t>(done));
        if (read < 0 && errno == EINTR) continue;
        // Nothing more: the file was cut since its size was taken.
        if (read <= 0) return false;
        done += static_cast<std::size_t>(read);
    }
    return true;
}

void* copied(int fd, std::size_t size) {
    constexpr std::size_t kHugePage = 2 * 1024 * 1024;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    if (size >= kHugePage) madvise(memory, size, MADV_HUGEPAGE);
    madvise(memory, size, MADV_POPULATE_WRITE);
    if (readAll(fd, static_cast<unsigned char*>(memory), size)) return memory;
    munmap(memory, size);
    return nullptr;
}

}  // namespace

bool MappedFile::open(const std::string& path, Access access) {
    close();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        bytes = access == Access::ReadOnly ? mapped(fd, size) : copied(fd, size);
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
