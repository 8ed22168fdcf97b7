#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>
#include <vector>

namespace zelvanor {

// An output stream onto an open file descriptor that hashes (XXH3, as hashBytes) everything
// written through it, so that a derived file's hash is known without reading the file back.
class HashingFileOutput : public std::ostream {
public:
    explicit HashingFileOutput(int fd);
    ~HashingFileOutput() override;

    // Flushes; the hash of every byte written so far.
    std::uint64_t hash();

private:
    class Buffer;
    std::unique_ptr<Buffer> buffer;
};

}  // namespace zelvanor
