#include <cstdio>
#include <string>
#include <vector>

#include "loader/cboloader.h"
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
            std::fprintf(stderr, "usage: orvant-prep info [--json] FILE.cbo\n");
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: orvant-prep info [--json] FILE.cbo\n");
        return 2;
    }
    startOffscreenGraphics();
    zelvanor::scene::OctreeScene scene;
    std::string error;
    if (!zelvanor::CboLoader::load(&scene, file, &error)) {
        std::fprintf(stderr, "orvant-prep: cannot read scene file %s: %s\n", file.c_str(),
                     error.c_str());
        return 1;
    }
    SceneInfo info = describe(scene, file, storedSceneType(file));
    std::string text = json ? formatJson(info) : formatText(info);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace orvantprep
