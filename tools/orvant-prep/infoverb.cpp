#include <cstdio>
#include <string>
#include <vector>

#include "loader/cboloader.h"
#include "loader/gltfloader.h"
#include "mendral/filepath.h"
#include "offscreencontext.h"
#include "scene/octreescene.h"
#include "sceneinfo.h"
#include "verbs.h"

namespace orvantprep {

int runInfo(const std::vector<std::string>& arguments) {
    bool json = false;
    std::string file;
    for (const std::string& argument : arguments) {
        if (argument == "--json") {
            json = true;
        } else if (file.empty() && (argument.empty() || argument[0] != '-')) {
            file = argument;
        } else {
            std::fprintf(stderr, "usage: orvant-prep info [--json] FILE.cbo|FILE.gltf|FILE.glb\n");
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: orvant-prep info [--json] FILE.cbo|FILE.gltf|FILE.glb\n");
        return 2;
    }
    startOffscreenGraphics();
    zelvanor::scene::OctreeScene scene;
    std::string error;
    const bool gltf = zelvanor::FilePath(file).getType() == zelvanor::FilePath::TYPE_GLTF;
    if (gltf ? !zelvanor::GltfLoader::load(&scene, file, &error)
             : !zelvanor::CboLoader::load(&scene, file, &error)) {
        std::fprintf(stderr, "orvant-prep: cannot read %s %s: %s\n",
                     gltf ? "glTF document" : "scene file", file.c_str(), error.c_str());
        return 1;
    }
    SceneInfo info = describe(scene, file, gltf ? "glTF" : storedSceneType(file));
    std::string text = json ? formatJson(info) : formatText(info);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace orvantprep
