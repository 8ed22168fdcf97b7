/*
 * Collects stream output in a one-megabyte buffer and, each time it fills or is flushed, hashes
 * the bytes and writes them to the descriptor. Destruction writes nothing out, so a flush or
 * hash() has to come before it.
 */
#include "engine/hashingfileoutput.h"

#include "engine/atomicfile.h"
#include "engine/xxhashdispatch.h"

namespace zelvanor {

class HashingFileOutput::Buffer : public std::streambuf {
public:
    explicit Buffer(int fd) : fd(fd), bytes(kSize), state(XXH3_createState()) {
        if (state) XXH3_64bits_reset(state);
        setp(bytes.data(), bytes.data() + bytes.size());
    }
    ~Buffer() override { XXH3_freeState(state); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    std::uint64_t digest() {
        sync();
        // Taking the digest leaves the state as it is, so writing can go on and a later hash still
        // covers everything from the first byte.
        return state ? XXH3_64bits_digest(state) : 0;
    }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        // An overflow with end-of-file carries no character and only drains.
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return drain() ? 0 : -1; }

private:
    static constexpr std::size_t kSize = 1 << 20;

    bool drain() {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        if (!state) return false;
        XXH3_64bits_update(state, pbase(), size);
        const bool written = writeAllBytes(fd, pbase(), size);
        setp(bytes.data(), bytes.data() + bytes.size());
        return written;
    }

    int fd;
    std::vector<char> bytes;
    XXH3_state_t* state;
};

HashingFileOutput::HashingFileOutput(int fd) : std::ostream(nullptr), buffer(new Buffer(fd)) {
    rdbuf(buffer.get());
}

HashingFileOutput::~HashingFileOutput() {
    // The buffer member dies before the stream base, which must not keep a pointer to it.
    rdbuf(nullptr);
}

std::uint64_t HashingFileOutput::hash() {
    flush();
    return buffer->digest();
}

}  // namespace zelvanor
