#pragma once

#include <cstddef>
#include <string>

namespace zelvanor {

// A regular file mapped into memory, unmapped on destruction. Private mappings may be written
// to: the changes stay in this process and never reach the file.
class MappedFile {
public:
    enum class Access { ReadOnly, PrivateWritable };

    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    ~MappedFile();

    // False for a missing, unreadable, empty or non-regular file.
    bool open(const std::string& path, Access access = Access::ReadOnly);
    void close();

    bool isOpen() const { return bytes != nullptr; }
    unsigned char* data() const { return static_cast<unsigned char*>(bytes); }
    std::size_t size() const { return length; }

private:
    void* bytes = nullptr;
    std::size_t length = 0;
};

}  // namespace zelvanor
