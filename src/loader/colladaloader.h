#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/loadresult.h"
#include "math/vec3.h"
#include "render/vertexdata.h"

class daeElement;

namespace zelvanor {

class ColladaDocument;
class intLibrary;
class intMesh;
struct EffectRecord;

namespace materials {
class IMaterialGroup;
class Material;
}  // namespace materials
namespace math {
class ITransform;
class Mat4;
}  // namespace math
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

    // Fails, saying why, when the document cannot be loaded or yields no object.
    [[nodiscard]] LoadResult load(scene::IScene* scene, const std::string& uri);
    // Adds the objects of nodes and of all their descendants; returns how many were added.
    // parentTransform may be null.
    int loadNodes(const std::vector<daeElement*>& nodes, scene::IScene* scene,
                  math::ITransform* parentTransform);

    // How many nodes a document may place through <instance_node>; past it the rest are
    // skipped with a warning.
    void setInstancedNodeLimit(int limit) { instancedNodeLimit = limit; }

private:
    // Why the document yields no objects; empty when it yields some.
    std::string loadDocument(scene::IScene* scene, const std::string& uri);
    void startDocument();
    // Why a document gave no object, in a few words; empty when nothing more is known.
    std::string emptyReason() const;
    int loadNode(daeElement& node, scene::IScene* scene, const math::Mat4& parent);
    int loadInstancedNode(daeElement& instance, scene::IScene* scene, const math::Mat4& parent);
    int loadInstances(daeElement& node, scene::IScene* scene, math::ITransform& transform);
    // The geometry's mesh converted for the instance; null when it has none or it failed.
    geometry::Mesh* convertedMesh(daeElement* geometry, daeElement& instance, intMesh*& object);
    int wantedTexcoordSet(daeElement& instance);
    const EffectRecord* effectRecord(daeElement* materialElement);
    daeElement* controlledGeometry(daeElement* controller);
    // The mesh in the skin's bind shape: the mesh itself, or a posed copy per controller.
    geometry::Mesh* bindPoseMesh(daeElement& controller, geometry::Mesh& mesh);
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
        render::AttributeList texcoords;
    };
    std::map<geometry::Mesh*, Variants> variants;
    // Posed copies per controller and per mesh it was converted to.
    std::map<std::pair<daeElement*, geometry::Mesh*>, geometry::Mesh*> bindPoses;
    // Whether any instance named a geometry with a mesh, and why the first such mesh failed.
    bool placedGeometry = false;
    std::string failure;
    // The nodes being instanced right now, innermost last, and how many were instanced so far.
    std::vector<daeElement*> instancing;
    int instancedVisits = 0;
    int instancedNodeLimit = 100000;
    // As deep as the document itself may nest elements.
    static constexpr std::size_t kMaxInstanceDepth = 128;
};

}  // namespace zelvanor
