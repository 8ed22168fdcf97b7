#include <cstdint>

#include "fuzz_support.h"
#include "loader/cboloader.h"
#include "scene/octreescene.h"
#include "scratch_file.h"

// A refused file must leave the scene as it was: here, empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    static const orvant::fuzz::ScratchFile file("fuzz.cbo");
    zelvanor::scene::OctreeScene scene;
    const bool changed = zelvanor::CboLoader::load(&scene, file.write(data, size)).ok();
    if (!changed && !scene.getAllObjects()->empty()) std::abort();
    return 0;
}
