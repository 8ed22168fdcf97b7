#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "loader/gltfmaterial.h"
#include "loader/gltfnodes.h"

namespace zelvanor {

namespace geometry {
class Mesh;
}
namespace scene {
class IScene;
}

namespace gltf {

class Document;

// One document turned into engine objects in two steps: everything that can refuse the document
// is built first, so that a refused document leaves the scene untouched.
class Import {
public:
    Import(const Document& document, const std::string& stem);
    ~Import();

    // Builds the meshes and materials of every placed node; throws Refusal.
    void build();
    std::size_t objectCount() const { return parts.size(); }
    // Adds the materials and objects to the scene; returns how many objects were added.
    int commit(scene::IScene& scene);

private:
    struct Part {
        int node;
        math::Mat4 world;
        geometry::Mesh* mesh;
        int material;
    };

    void placeNode(const Placement& placement);
    geometry::Mesh* meshOf(int mesh, int primitive, int material);
    const ConvertedMaterial& materialOf(int index);
    void noteSkinsAndMorphs(const Placement& placement);

    const Document& document;
    std::string stem;
    std::vector<std::string> images;
    std::map<int, ConvertedMaterial> converted;
    std::map<std::pair<int, int>, std::unique_ptr<geometry::Mesh>> meshes;
    std::vector<Part> parts;
};

}  // namespace gltf
}  // namespace zelvanor
