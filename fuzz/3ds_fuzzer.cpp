/*
 * Parses arbitrary bytes as a 3DS file and aborts, which the fuzzer reports as a crash, if an
 * accepted scene holds an index outside its lists. Refused input simply passes.
 */
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "loader/load3ds.h"

// Whatever the bytes, a scene that is accepted must keep every index inside its lists, as the
// drawing code trusts them.
static void checkConsistent(const zelvanor::Scene3ds& scene) {
    for (const zelvanor::Object3ds& object : scene.objects) {
        for (int index : object.faces) {
            if (index < 0 || index >= object.vertexCount()) std::abort();
        }
        // The face indices were tested against the vertex count only; equal sizes make that test
        // hold for the normals too.
        if (object.vertexNormals.size() != object.vertices.size()) std::abort();
        for (const zelvanor::FaceGroup3ds& group : object.faceGroups) {
            // Without materials no face group can pass, since index 0 is already past the end.
            if (group.materialIndex < 0 ||
                group.materialIndex >= static_cast<int>(scene.materials.size())) {
                std::abort();
            }
            for (int face : group.faces) {
                if (face >= object.faceCount()) std::abort();
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    std::vector<unsigned char> bytes(data, data + size);
    auto scene = zelvanor::parse3ds(bytes, orvant::fuzz::kNowhere, "fuzz.3ds");
    if (scene) checkConsistent(*scene);
    return 0;
}
