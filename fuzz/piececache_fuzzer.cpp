#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "loader/piececache.h"
#include "loader/piececachefile.h"
#include "piece_fixture.h"
#include "scene/octreescene.h"

namespace {

using orvant::fuzz::PieceFixture;

void writeCache(const PieceFixture& fixture, const std::string& bytes) {
    const std::string path = zelvanor::piececache::pathFor(fixture.town);
    std::remove(path.c_str());
    std::ofstream(path, std::ios::binary) << bytes;
}

void start(const PieceFixture& fixture) {
    zelvanor::scene::OctreeScene scene;
    zelvanor::PieceCacheFigures figures;
    if (!zelvanor::loadInPieces(scene, fixture.town, PieceFixture::rule(), true, figures)) {
        std::abort();  // the scene file itself is sound: a bad cache must only cost the cut
    }
}

// The input with a header that matches the fixture's file, its piece size and the input's own
// payload, so that the payload reaches the scene-file reader at its offset.
std::string sealed(const PieceFixture& fixture, const std::string& input) {
    using zelvanor::piececache::kHeaderSize;
    zelvanor::piececache::Header header;
    header.pieceTriangles = static_cast<std::uint32_t>(PieceFixture::rule().maxTriangles);
    header.source = fixture.key;
    const std::string payload = input.substr(kHeaderSize);
    header.payloadHash = zelvanor::hashBytes(payload.data(), payload.size());
    return zelvanor::piececache::headerBytes(header) + payload;
}

}  // namespace

// Piece caches as a start meets them beside their scene file: as they come, and sealed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    static const PieceFixture fixture;
    const std::string input = orvant::fuzz::asText(data, size);
    writeCache(fixture, input);
    start(fixture);
    if (size >= zelvanor::piececache::kHeaderSize) {
        writeCache(fixture, sealed(fixture, input));
        start(fixture);
    }
    return 0;
}
