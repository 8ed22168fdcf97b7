#include "engine/mappedfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool MappedFile::open(const std::string& path, Access access) {
    close();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        const int protection = access == Access::ReadOnly ? PROT_READ : PROT_READ | PROT_WRITE;
        void* view = mmap(nullptr, size, protection, MAP_PRIVATE, fd, 0);
        if (view != MAP_FAILED) {
            bytes = view;
            length = size;
        }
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
