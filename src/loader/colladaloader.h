#pragma once

#include <set>
#include <string>
#include <vector>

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
    void bindMaterial(materials::IMaterialGroup& group, geometry::Mesh& mesh, daeElement& instance,
                      scene::IScene* scene);
    std::string materialUri(daeElement& instance, const std::string& symbol) const;

    ColladaDocument* document = nullptr;
    intLibrary* library = nullptr;
    // Groups whose texture coordinates were scaled already: a mesh placed twice is scaled once.
    std::set<materials::IMaterialGroup*> scaledGroups;
};

}  // namespace zelvanor
