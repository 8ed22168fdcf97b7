#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "math/vec3.h"

class daeElement;

namespace zelvanor {

class ColladaDocument;
class intLibrary;

namespace materials {
class IMaterialGroup;
class Material;
}  // namespace materials
namespace math {
class ITransform;
}
namespace geometry {
class Mesh;
}
namespace scene {
class IScene;
}

// Imports the first visual scene of a COLLADA 1.4 document into a scene: one scene object per
// geometry instance, placed by the node matrices, with its materials bound by symbol.
class SceneFactory {
public:
    // The scene material one group of a placement is drawn with, and how its texture
    // coordinates are scaled.
    struct Binding {
        int materialId = -1;
        bool scaled = false;
        float repeatU = 1.0f, repeatV = 1.0f, coverageU = 1.0f, coverageV = 1.0f;
    };

    // Throws SceneFactoryError when the document cannot be loaded or yields no object.
    void load(scene::IScene* scene, const std::string& uri);
    // Adds the objects of nodes and of all their descendants; returns how many were added.
    // parentTransform may be null.
    int loadNodes(const std::vector<daeElement*>& nodes, scene::IScene* scene,
                  math::ITransform* parentTransform);

    // Applies the built-in table of special material names to material.
    static void applyMaterialTable(materials::Material& material);

private:
    int loadDocument(scene::IScene* scene, const std::string& uri);
    math::ITransform* nodeTransform(daeElement& node, math::ITransform* parentTransform);
    int loadInstances(daeElement& node, scene::IScene* scene, math::ITransform& transform);
    // The mesh one placement draws: the converted mesh for its first binding, the same mesh
    // again for a binding met before, a copy for each other binding.
    geometry::Mesh* placedMesh(geometry::Mesh& converted, daeElement& instance,
                               scene::IScene* scene);
    Binding bindingFor(const std::string& symbol, daeElement& instance, scene::IScene* scene);
    static void applyBindings(geometry::Mesh& mesh, const std::vector<Binding>& bindings);
    std::string materialUri(daeElement& instance, const std::string& symbol) const;

    ColladaDocument* document = nullptr;
    intLibrary* library = nullptr;
    // The meshes made so far out of each converted mesh, one per distinct binding.
    struct Variants {
        std::vector<std::pair<std::vector<int>, geometry::Mesh*>> meshes;
        // Texture coordinates as converted, before any binding scaled them.
        std::vector<math::Vec3> texcoords;
    };
    std::map<geometry::Mesh*, Variants> variants;
};

}  // namespace zelvanor
