/*
 * Turns a glTF document into scene objects in two steps. build() walks the placed nodes and fills
 * parts, caching meshes and materials by index so that nodes naming the same mesh share one engine
 * mesh. commit() then registers the materials, binds their ids to the meshes and adds an object
 * for each part, so build() has to run before it. Until commit() releases them the cache owns the
 * meshes, and the parts hold plain pointers into it.
 */
#include "loader/gltfimport.h"

#include <tiny_gltf.h>

#include "engine/logger.h"
#include "geometry/mesh.h"
#include "loader/gltfdocument.h"
#include "loader/gltfprimitive.h"
#include "loader/gltfrefusal.h"
#include "materials/imaterialgroup.h"
#include "math/simpletransform.h"
#include "scene/iscene.h"
#include "scene/sceneobject.h"

namespace zelvanor::gltf {
namespace {

// Far more objects than a town holds; a document of a few nodes naming one mesh of many
// primitives again and again cannot make the import run out of memory.
constexpr std::size_t kMaxObjects = std::size_t(1) << 20;

const char* modeName(int mode) {
    switch (mode) {
        case TINYGLTF_MODE_POINTS:
            return "points";
        case TINYGLTF_MODE_LINE:
        case TINYGLTF_MODE_LINE_LOOP:
        case TINYGLTF_MODE_LINE_STRIP:
            return "lines";
        default:
            return "nothing this viewer draws";
    }
}

// The primitive's number is added only where a mesh has several, so that their names differ: an
// unnamed mesh 3 with two primitives gives "mesh3-0" and "mesh3-1".
std::string meshName(const tinygltf::Mesh& mesh, int index, int primitive) {
    std::string name = mesh.name.empty() ? "mesh" + std::to_string(index) : mesh.name;
    if (mesh.primitives.size() > 1) name += "-" + std::to_string(primitive);
    return name;
}

// Indexes the meshes without a bounds check of the upper end; placeNode has already refused a node
// whose mesh index is too large.
std::string objectName(const tinygltf::Model& model, int node) {
    const tinygltf::Node& n = model.nodes[node];
    if (!n.name.empty()) return n.name;
    if (n.mesh >= 0 && !model.meshes[n.mesh].name.empty()) return model.meshes[n.mesh].name;
    return "node" + std::to_string(node);
}

}  // namespace

// The document is held by reference and must outlive this object; the stem is copied.
Import::Import(const Document& document, const std::string& stem)
    : document(document), stem(stem) {}

// Defined here because destroying the unique_ptrs in the cache needs the complete geometry::Mesh,
// which the header only declares.
Import::~Import() = default;

void Import::build() {
    // The image list comes first: placeNode leads to convertMaterial, which looks files up in it
    // by image index.
    images = imageFiles(document, stem);
    for (const Placement& placement : placeNodes(document.model())) placeNode(placement);
}

void Import::placeNode(const Placement& placement) {
    const tinygltf::Model& model = document.model();
    const int mesh = model.nodes[placement.node].mesh;
    if (mesh < 0) return;
    if (static_cast<std::size_t>(mesh) >= model.meshes.size()) {
        throw Refusal("node " + std::to_string(placement.node) + " names mesh " +
                      std::to_string(mesh) + ", which does not exist");
    }
    // Reads the node's mesh by index, so it has to follow the two checks above.
    noteSkinsAndMorphs(placement);
    const std::vector<tinygltf::Primitive>& primitives = model.meshes[mesh].primitives;
    for (std::size_t p = 0; p < primitives.size(); ++p) {
        geometry::Mesh* built = meshOf(mesh, static_cast<int>(p), primitives[p].material);
        if (built == nullptr) continue;
        // Tested before the push, so exactly 1,048,576 objects are accepted and the next one is
        // refused.
        if (parts.size() == kMaxObjects) {
            throw Refusal("places more than " + std::to_string(kMaxObjects) + " objects");
        }
        parts.push_back({placement.node, placement.world, built, primitives[p].material});
    }
}

void Import::noteSkinsAndMorphs(const Placement& placement) {
    const tinygltf::Model& model = document.model();
    const tinygltf::Node& node = model.nodes[placement.node];
    if (node.skin >= 0) {
        ZV_LOG(LOG_INFO, "glTF: node %d of %s is skinned; drawn in its rest pose", placement.node,
               stem.c_str());
    }
    for (const tinygltf::Primitive& primitive : model.meshes[node.mesh].primitives) {
        if (primitive.targets.empty()) continue;
        ZV_LOG(LOG_INFO, "glTF: mesh %d of %s has morph targets; drawn as its base mesh", node.mesh,
               stem.c_str());
        // One message per placed node is enough, however many of the primitives have targets.
        break;
    }
}

// Null results are cached as well, so a primitive that draws nothing is read, and its message
// logged, once rather than for every node that places it. The returned pointer stays owned by the
// cache.
geometry::Mesh* Import::meshOf(int mesh, int primitive, int material) {
    auto key = std::make_pair(mesh, primitive);
    auto known = meshes.find(key);
    if (known != meshes.end()) return known->second.get();
    const tinygltf::Mesh& source = document.model().meshes[mesh];
    const tinygltf::Primitive& shape = source.primitives[primitive];
    if (!drawsTriangles(shape)) {
        ZV_LOG(LOG_INFO, "glTF: primitive %d of mesh %d of %s draws %s; skipped", primitive, mesh,
               stem.c_str(), modeName(shape.mode));
    }
    std::unique_ptr<geometry::Mesh> built;
    // Converting the material happens inside the try too, so its refusals also gain the mesh
    // number, as in "mesh 2: material 9 does not exist".
    try {
        built = readPrimitive(document.model(), shape, materialOf(material).texCoord);
    } catch (const Refusal& refusal) {
        throw Refusal("mesh " + std::to_string(mesh) + ": " + refusal.what());
    }
    if (built) built->setName(meshName(source, mesh, primitive));
    return (meshes[key] = std::move(built)).get();
}

// Inserting into a std::map moves no existing entry, so a returned reference stays valid while
// further materials are added. Index -1, the default material, is cached like the others.
const ConvertedMaterial& Import::materialOf(int index) {
    auto known = converted.find(index);
    if (known != converted.end()) return known->second;
    return converted.emplace(index, convertMaterial(document.model(), index, images)).first->second;
}

int Import::commit(scene::IScene& scene) {
    std::map<int, int> ids;
    for (const auto& entry : converted) {
        ids[entry.first] = scene.addMaterial(entry.second.material);
    }
    for (const Part& part : parts) {
        // readPrimitive appends a single group to each mesh, so front() is the one to bind. A mesh
        // placed several times is bound again to the same material, because its cache key fixes
        // the primitive and with it the material.
        materials::IMaterialGroup* group = part.mesh->getMaterialGroups(-1).front();
        group->setMaterialId(ids[part.material]);
        group->setMaterialName(converted[part.material].material.getName());
    }
    for (const Part& part : parts) {
        auto* object = new scene::SceneObject();
        object->setName(objectName(document.model(), part.node));
        object->setRenderable(part.mesh);
        auto* transform = new math::SimpleTransform();
        transform->getMatrix()->copy(part.world);
        object->setTransform(transform);
        scene.add(object);
    }
    // The scene's objects share these meshes from now on; like every imported mesh, they are
    // never released.
    for (auto& entry : meshes) entry.second.release();
    return static_cast<int>(parts.size());
}

}  // namespace zelvanor::gltf
