/*
 * Implements the build verb, which merges several inputs into one scene, builds its octree and
 * saves the result as a single file. runBuild() drives the steps in a fixed order: parse, load,
 * keep out what cannot be placed, build, reorder the node meshes, save, describe. Nothing is saved
 * unless every input was read. The exit code is 2 for bad usage, 1 for a failed load or save and 0
 * for success.
 */
#include <IL/il.h>

#include <cstdio>
#include <string>
#include <vector>

#include "geometry/mesh.h"
#include "geometry/meshorder.h"
#include "prepscene.h"
#include "scene/octree.h"
#include "scene/octreenode.h"
#include "scene/octreescene.h"
#include "sceneinfo.h"
#include "verbs.h"

namespace orvantprep {
namespace {

const char kBuildUsage[] = "usage: orvant-prep build INPUT... -o OUT.cbo\n";

struct BuildArguments {
    std::vector<std::string> inputs;
    std::string output;
};

// Accepts inputs on either side of the output: "a.dae -o out.cbo b.dae" gives two inputs. Any
// other argument starting with a dash is refused, as is an empty one.
bool parseBuildArguments(const std::vector<std::string>& arguments, BuildArguments& parsed) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-o") {
            // An empty output name is refused below, so a non-empty one here means that -o was
            // already given.
            if (!parsed.output.empty() || i + 1 == arguments.size()) return false;
            parsed.output = arguments[++i];
            if (parsed.output.empty()) return false;
        } else if (argument.empty() || argument[0] == '-') {
            return false;
        } else {
            parsed.inputs.push_back(argument);
        }
    }
    return !parsed.inputs.empty() && !parsed.output.empty();
}

void reportError(const std::string& message) {
    // Flushing standard output first keeps the error after the progress lines that led to it.
    std::fflush(stdout);
    std::fprintf(stderr, "orvant-prep: %s\n", message.c_str());
}

// Reads every input, reporting each one that fails; true when all were read.
bool loadInputs(zelvanor::scene::IScene& scene, const std::vector<std::string>& inputs) {
    bool allRead = true;
    // Goes on after a failure, so that one run reports every bad input. An input of an unknown
    // kind counts as a failure here.
    for (const std::string& input : inputs) {
        std::printf("Loading: %s\n", input.c_str());
        std::fflush(stdout);
        std::string error;
        switch (loadInput(scene, input, error)) {
            case LoadResult::Loaded:
                break;
            case LoadResult::Ignored:
                reportError(input +
                            ": not a COLLADA (.dae) or glTF (.gltf, .glb) document or scene file "
                            "(.cbo)");
                allRead = false;
                break;
            case LoadResult::Failed:
                reportError(error);
                allRead = false;
                break;
        }
    }
    return allRead;
}

// The nodes' meshes are drawn as saved, so they are saved in the order drawing reads best.
void orderNodeMeshes(zelvanor::scene::OctreeScene& scene) {
    if (!scene.getOctree()) return;
    std::vector<zelvanor::scene::ISceneObject*> nodes;
    scene.getOctree()->collectAll(nodes);
    for (zelvanor::scene::ISceneObject* node : nodes) {
        // The cast is unchecked and relies on the octree handing out nothing but OctreeNode
        // objects. Nodes without a mesh are skipped.
        zelvanor::geometry::Mesh* mesh = static_cast<zelvanor::scene::OctreeNode*>(node)->getMesh();
        if (mesh) zelvanor::geometry::orderForDrawing(*mesh);
    }
}

}  // namespace

int runBuild(const std::vector<std::string>& arguments) {
    BuildArguments parsed;
    if (!parseBuildArguments(arguments, parsed)) {
        std::fprintf(stderr, kBuildUsage);
        return 2;
    }
    // DevIL has to be initialised before any of its other functions is used, hence ahead of
    // loading.
    ilInit();
    zelvanor::scene::OctreeScene scene;
    if (!loadInputs(scene, parsed.inputs)) {
        reportError("nothing written to " + parsed.output);
        return 1;
    }
    // Counted before anything is kept out: with 10 objects and 2 kept out, the octree line says 8
    // and the closing line says 10.
    const std::size_t objects = scene.getAllObjects()->size();
    std::vector<KeptOut> keptOut = keepOutUnplaceable(scene);
    for (const KeptOut& object : keptOut) {
        std::printf("Kept out of the octree: %s (%s)\n", object.name.c_str(),
                    object.reason.c_str());
    }
    std::printf("Building the octree of %zu objects\n", objects - keptOut.size());
    std::fflush(stdout);
    scene.build();
    // Has to stand between build(), which makes the nodes, and saveScene(), which should write the
    // new order.
    orderNodeMeshes(scene);
    std::string error;
    if (!saveScene(scene, parsed.output, error)) {
        reportError(error);
        return 1;
    }
    SceneInfo info = describe(scene, parsed.output, scene.getTypeName());
    std::printf(
        "Built %s: %zu objects from %zu inputs, %lld octree nodes, %lld triangles, %zu "
        "kept out of the octree\n",
        parsed.output.c_str(), objects, parsed.inputs.size(), info.objects, info.triangles,
        keptOut.size());
    return 0;
}

}  // namespace orvantprep
