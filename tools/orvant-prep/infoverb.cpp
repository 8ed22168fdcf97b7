/*
 * Runs the info verb: runInfo parses the arguments, picks one of three readers by the type
 * FilePath gives, and returns the exit status. Each reader loads the file, reduces it to a
 * SceneInfo or a ModelInfo, and prints that as text or JSON. A usage error gives 2 and an
 * unreadable file gives 1, both with a message on standard error and no report on standard output.
 */
#include <IL/il.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/wholefile.h"
#include "loader/cboloader.h"
#include "loader/gltfloader.h"
#include "loader/load3ds.h"
#include "mendral/filepath.h"
#include "modelinfo.h"
#include "scene/octreescene.h"
#include "sceneinfo.h"
#include "verbs.h"

namespace orvantprep {
namespace {

const char kInfoUsage[] = "usage: orvant-prep info [--json] FILE.cbo|FILE.gltf|FILE.glb|FILE.3ds\n";

void print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

int describeSceneFile(const std::string& file, bool json) {
    ilInit();
    zelvanor::scene::OctreeScene scene;
    zelvanor::CboLoader::LoadNotes notes;
    zelvanor::LoadResult read = zelvanor::CboLoader::load(&scene, file, &notes);
    if (!read) {
        std::fprintf(stderr, "orvant-prep: cannot read scene file %s: %s\n", file.c_str(),
                     read.explanation().c_str());
        return 1;
    }
    SceneInfo info = describe(scene, file, storedSceneType(file));
    // The notes come from the loader, since describe sees only the finished scene and cannot tell
    // padded lists from stored ones.
    info.paddedObjects = notes.paddedObjects;
    print(json ? formatJson(info) : formatText(info));
    return 0;
}

int describeGltfFile(const std::string& file, bool json) {
    ilInit();
    zelvanor::scene::OctreeScene scene;
    std::string error;
    if (!zelvanor::GltfLoader::load(&scene, file, &error)) {
        std::fprintf(stderr, "orvant-prep: cannot read glTF document %s: %s\n", file.c_str(),
                     error.c_str());
        return 1;
    }
    SceneInfo info = describe(scene, file, "glTF");
    print(json ? formatJson(info) : formatText(info));
    return 0;
}

// Only reads the file: no texture is loaded and nothing is drawn.
int describeModelFile(const std::string& file, bool json) {
    std::vector<unsigned char> bytes;
    // Preset for a file that cannot be read, because the parser, which reports its own reason, is
    // then not run.
    std::string error = "cannot open the file";
    std::unique_ptr<zelvanor::Scene3ds> model;
    if (zelvanor::readWholeFile(file, bytes)) {
        model = zelvanor::parse3dsAsStored(bytes, "", file, &error);
    }
    if (!model) {
        std::fprintf(stderr, "orvant-prep: cannot read 3DS file %s: %s\n", file.c_str(),
                     error.c_str());
        return 1;
    }
    ModelInfo info = describeModel(*model, file);
    print(json ? formatModelJson(info) : formatModelText(info));
    return 0;
}

}  // namespace

int runInfo(const std::vector<std::string>& arguments) {
    bool json = false;
    std::string file;
    for (const std::string& argument : arguments) {
        if (argument == "--json") {
            json = true;
        } else if (file.empty() && (argument.empty() || argument[0] != '-')) {
            // Taken once: a second name, like an unknown option, ends in the usage error below.
            file = argument;
        } else {
            std::fprintf(stderr, kInfoUsage);
            return 2;
        }
    }
    // Reached with no arguments, with --json alone, or with an empty name, which the loop lets
    // through.
    if (file.empty()) {
        std::fprintf(stderr, kInfoUsage);
        return 2;
    }
    const int type = zelvanor::FilePath(file).getType();
    if (type == zelvanor::FilePath::TYPE_3DS) return describeModelFile(file, json);
    if (type == zelvanor::FilePath::TYPE_GLTF) return describeGltfFile(file, json);
    // Types other than these two, unknown ones included, go to the scene file reader.
    return describeSceneFile(file, json);
}

}  // namespace orvantprep
