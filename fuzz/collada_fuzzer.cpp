#include <cstdint>

#include "engine/exception.h"
#include "fuzz_support.h"
#include "loader/colladaloader.h"
#include "scene/octreescene.h"
#include "scratch_file.h"

// The whole import: guarded loading and pre-scan, the DOM, and the conversion into a scene. A
// refused document ends in SceneFactoryError; anything else that escapes is a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    static const orvant::fuzz::ScratchFile file("fuzz.dae");
    const std::string& path = file.write(data, size);
    zelvanor::scene::OctreeScene scene;
    try {
        zelvanor::SceneFactory().load(&scene, "file://" + path);
    } catch (const zelvanor::SceneFactoryError&) {
    }
    return 0;
}
