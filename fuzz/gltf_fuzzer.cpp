#include <IL/il.h>

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "loader/gltfloader.h"
#include "scene/octreescene.h"

// The whole glTF import from bytes: TinyGLTF's JSON and binary container parsing behind the
// folder-confined file callbacks, the accessor checks and the conversion into a scene. A refused
// document returns false; anything else that escapes is a fault.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    static const bool imagesReady = (ilInit(), true);
    (void)imagesReady;
    const std::vector<unsigned char> bytes(data, data + size);
    zelvanor::scene::OctreeScene scene;
    zelvanor::GltfLoader::loadBytes(&scene, bytes, orvant::fuzz::kNowhere, "fuzz.glb");
    return 0;
}
