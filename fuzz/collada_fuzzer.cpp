#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "loader/colladaloader.h"
#include "scene/octreescene.h"
#include "scratch_file.h"

// The whole import: guarded loading and pre-scan, the DOM, and the conversion into a scene. A
// refused document ends in a failed result with a reason; anything that escapes is a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    static const orvant::fuzz::ScratchFile file("fuzz.dae");
    const std::string& path = file.write(data, size);
    zelvanor::scene::OctreeScene scene;
    zelvanor::LoadResult loaded = zelvanor::SceneFactory().load(&scene, "file://" + path);
    if (!loaded && loaded.reason().empty()) std::abort();
    return 0;
}
