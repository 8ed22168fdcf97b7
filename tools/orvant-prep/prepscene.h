#pragma once

#include <string>
#include <vector>

namespace zelvanor::scene {
class IScene;
}

namespace orvantprep {

// What reading one input did to the scene.
enum class LoadResult { Loaded, Ignored, Failed };

// Reads a COLLADA document (".dae") or a scene file (".cbo") into the scene, choosing by the
// extension in any letter case as the viewer does; any other kind is left alone (Ignored). On
// Failed, error names the file and the reason; the scene may then hold part of the input.
LoadResult loadInput(zelvanor::scene::IScene& scene, const std::string& path, std::string& error);

// Writes the scene as a scene file. The bytes go to a temporary file beside path that is renamed
// over it only once complete, so path never holds a half-written scene. False, with the reason
// in error, when nothing was written.
bool saveScene(zelvanor::scene::IScene& scene, const std::string& path, std::string& error);

// An object the octree cannot take, and why.
struct KeptOut {
    std::string name;
    std::string reason;
};

// Finds the objects whose geometry the octree build cannot place (no mesh, or material groups
// that point past the mesh's vertices) and detaches their geometry, so that the build skips them
// instead of failing half-way. Their geometry is not written.
std::vector<KeptOut> keepOutUnplaceable(zelvanor::scene::IScene& scene);

}  // namespace orvantprep
