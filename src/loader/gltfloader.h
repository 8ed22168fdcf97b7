#pragma once

#include <string>
#include <vector>

namespace zelvanor {

namespace scene {
class IScene;
}

// Imports a glTF 2.0 document (".gltf" with its buffers and images, or ".glb") into a scene: one
// scene object per triangle primitive per placed node, named after the node (else its mesh),
// placed by parent · child, each primitive's material bound by the glTF material's name.
class GltfLoader {
public:
    // False when the document is refused: the one-line reason goes to reason, when given, and
    // to the log as an ERROR, and the scene is left as it was.
    static bool load(scene::IScene* scene, const std::string& path, std::string* reason = nullptr);
    // The same for a document held in memory whose relative URIs lead into folder; name stands
    // for the document in messages and in the names of its embedded images.
    static bool loadBytes(scene::IScene* scene, const std::vector<unsigned char>& bytes,
                          const std::string& folder, const std::string& name,
                          std::string* reason = nullptr);
};

}  // namespace zelvanor
