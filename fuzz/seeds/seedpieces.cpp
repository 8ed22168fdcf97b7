/*
 * Produces its seed by letting the engine load the fixture's scene in pieces, which leaves a cache
 * file on disk, and then copying that file's bytes.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "loader/piececache.h"
#include "loader/piececachefile.h"
#include "piece_fixture.h"
#include "scene/octreescene.h"
#include "seedfiles.h"

namespace orvant::fuzz {

// The fixture's piece cache, as a first start writes it.
void writePieceCacheSeeds(const std::string& folder) {
    const PieceFixture fixture;
    zelvanor::scene::OctreeScene scene;
    zelvanor::PieceCacheFigures figures;
    // A successful load is not enough: unless exactly one cache file was written there is nothing
    // new to copy. The load stands first because it fills in the figures.
    if (!zelvanor::loadInPieces(scene, fixture.town, PieceFixture::rule(), true, figures) ||
        figures.filesWritten != 1) {
        std::fprintf(stderr, "cannot write the piece cache seed\n");
        std::exit(1);
    }
    const std::string cache = zelvanor::piececache::pathFor(fixture.town);
    std::ifstream in(cache, std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    writeSeed(folder, "piececache", "floor.cbo.pieces", bytes);
}

}  // namespace orvant::fuzz
