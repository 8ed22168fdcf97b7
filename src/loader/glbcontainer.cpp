/*
 * Checks that the chunks of a binary glTF container fit its bytes, then hands out the JSON text
 * inside, copying nothing. glbContainerRefusal walks the headers in order and returns the first
 * reason it finds. glbJsonChunk repeats none of those checks, so it may run only on bytes for
 * which the refusal came back empty.
 */
#include "loader/glbcontainer.h"

#include <cstdint>

#include "scene/bytereader.h"

namespace zelvanor::gltf {
namespace {

constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinChunk = 0x004E4942;
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;

// Reads one chunk header and moves past the chunk; false when either does not fit.
bool skipChunk(scene::ByteReader& in, std::uint32_t& type) {
    std::uint32_t length = 0;
    return in.readUInt32(length) && in.readUInt32(type) && in.skip(length);
}

}  // namespace

std::string glbContainerRefusal(const std::vector<unsigned char>& bytes) {
    scene::ByteReader in(bytes.data(), bytes.size());
    std::uint32_t magic = 0, version = 0, declared = 0;
    if (!in.readUInt32(magic) || !in.readUInt32(version) || !in.readUInt32(declared)) {
        return "the binary container is cut short in its header";
    }
    // Version 1 of the container came with glTF 1.0.
    if (version == 1) return "glTF 1.0 documents are not read";
    if (declared > bytes.size()) {
        return "the binary container declares " + std::to_string(declared) +
               " bytes but the file holds " + std::to_string(bytes.size());
    }
    // 12 header bytes and 8 chunk header bytes make 20 the smallest size accepted. This also keeps
    // the subtraction below from wrapping around.
    if (declared < kHeaderBytes + kChunkHeaderBytes) {
        return "the binary container is cut short in its header";
    }
    // Bounded by the declared size, not the vector's: with 100 bytes held and 60 declared, chunks
    // must fit in 48, and the other 40 are ignored.
    scene::ByteReader chunks(bytes.data() + kHeaderBytes, declared - kHeaderBytes);
    std::uint32_t type = 0;
    if (!skipChunk(chunks, type)) return "the binary container's JSON chunk runs past its end";
    if (type != kJsonChunk) return "the binary container does not start with a JSON chunk";
    // The JSON chunk may stand alone. When a second chunk follows, it must be BIN; anything after
    // that is not looked at.
    if (chunks.atEnd()) return "";
    if (!skipChunk(chunks, type)) return "the binary container's BIN chunk runs past its end";
    if (type != kBinChunk) return "the binary container's second chunk is not a BIN chunk";
    return "";
}

std::string_view glbJsonChunk(const std::vector<unsigned char>& bytes) {
    scene::ByteReader in(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes);
    std::uint32_t length = 0;
    in.readUInt32(length);
    const char* text =
        reinterpret_cast<const char*>(bytes.data()) + kHeaderBytes + kChunkHeaderBytes;
    // A view into bytes, starting at byte 20: it is valid only while the vector lives unchanged.
    return {text, length};
}

}  // namespace zelvanor::gltf
