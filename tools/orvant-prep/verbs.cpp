/*
 * Holds the one table that ties each verb's name and help text to the function that runs it; main
 * searches it by name and prints it in this order as help.
 */
#include "verbs.h"

namespace orvantprep {

const std::vector<Verb>& verbs() {
    static const std::vector<Verb> all = {
        {"info", "info [--json] FILE",
         "prints what a scene file (.cbo), glTF document (.gltf, .glb) or 3DS model (.3ds) holds: "
         "objects, materials, bounds",
         runInfo},
        {"convert", "convert SRC_DIR DST_DIR",
         "writes every entry of SRC_DIR as DST_DIR/<name>.cbo, one fresh scene per entry",
         runConvert},
        {"build", "build INPUT... -o OUT.cbo",
         "reads .dae, .gltf, .glb, .cbo inputs into one scene, builds its octree, saves it",
         runBuild},
    };
    return all;
}

}  // namespace orvantprep
