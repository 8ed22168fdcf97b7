#include "loader/colladaloader.h"

#include <dae.h>

#include <cstdint>
#include <iostream>
#include <memory>

#include "engine/exception.h"
#include "engine/logger.h"
#include "geometry/mesh.h"
#include "intEffect.h"
#include "intLibrary.h"
#include "intMatrix.h"
#include "intMesh.h"
#include "intRegistration.h"
#include "loader/colladadocument.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "scene/iscene.h"
#include "scene/sceneobject.h"

namespace zelvanor {

namespace {

constexpr int kSrcAlpha = 0x0302;          // GL_SRC_ALPHA
constexpr int kOneMinusSrcAlpha = 0x0303;  // GL_ONE_MINUS_SRC_ALPHA

void makeSeeThrough(materials::Material& material, int materialId, float alpha) {
    material.setTransparent(1);
    material.setRenderOrder(1);
    material.setMaterialId(materialId);
    material.getState().blend = true;
    material.getState().blendSource = kSrcAlpha;
    material.getState().blendDest = kOneMinusSrcAlpha;
    math::Vec4 diffuse = material.getColor().getDiffuse();
    diffuse.w = alpha;
    material.getColor().setDiffuse(diffuse);
}

struct TableEntry {
    const char* text;
    void (*apply)(materials::Material&);
};

// Applied in order; a later match overrides an earlier one.
const TableEntry kMaterialTable[] = {
    {"AguaOrvant", [](materials::Material& m) { makeSeeThrough(m, 1, 0.75f); }},
    {"Vidro", [](materials::Material& m) { makeSeeThrough(m, 2, 0.5f); }},
    {"Caixilho", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Barra", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Cinza", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Ferro", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Grey", [](materials::Material& m) { m.setMaterialId(2); }},
    {"PonteCandeeiros", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Relva2", [](materials::Material& m) { m.setMaterialId(2); }},
    {"TerrenoAreia", [](materials::Material& m) { m.setMaterialId(2); }},
    {"TerrenoVerde", [](materials::Material& m) { m.setMaterialId(2); }},
    {"VerdeCandeeiros", [](materials::Material& m) { m.setMaterialId(2); }},
    {"banco", [](materials::Material& m) { m.setMaterialId(2); }},
    {"notAMaterial", [](materials::Material& m) { m.setMaterialId(2); }},
    {"Reboco", [](materials::Material& m) { m.setMaterialId(3); }},
    {"Telha", [](materials::Material& m) { m.setMaterialId(3); }},
    {"Grade",
     [](materials::Material& m) {
         m.setTransparent(1);
         m.setRenderOrder(2);
         m.setMaterialId(3);
     }},
    {"skydome", [](materials::Material& m) { m.setMaterialId(4); }},
};

std::vector<daeElement*> childrenNamed(daeElement& element, const char* name) {
    daeTArray<daeSmartRef<daeElement>> children = element.getChildren();
    std::vector<daeElement*> found;
    for (size_t i = 0; i < children.getCount(); ++i) {
        if (std::string(children[i]->getElementName()) == name) found.push_back(children[i]);
    }
    return found;
}

// The <material>'s name, else its id, else the symbol that asked for it.
std::string materialName(daeElement* material, const std::string& symbol) {
    if (material == nullptr) return symbol;
    std::string name = material->getAttribute("name");
    if (name.empty()) name = material->getAttribute("id");
    return name.empty() ? symbol : name;
}

[[noreturn]] void fail(const char* logLine, const char* message) {
    ZV_LOG(LOG_CRITICAL, "%s", logLine);
    throw SceneFactoryError(message);
}

}  // namespace

void SceneFactory::applyMaterialTable(materials::Material& material) {
    for (const TableEntry& entry : kMaterialTable) {
        if (material.getName().find(entry.text) != std::string::npos) entry.apply(material);
    }
}

void SceneFactory::load(scene::IScene* scene, const std::string& uri) {
    ZV_LOG(LOG_INFO, "SceneFactory: Loading %s", uri.c_str());
    int count = 0;
    try {
        count = loadDocument(scene, uri);
    } catch (...) {
        DAE::cleanup();
        throw;
    }
    DAE::cleanup();
    if (count == 0) {
        fail("SceneFactory: No objects were loaded into world",
             "No objects were loaded into world");
    }
}

int SceneFactory::loadDocument(scene::IScene* scene, const std::string& uri) {
    ColladaDocument loaded;
    intLibrary integration(loaded);
    registerIntegrationClasses(integration);
    std::string why;
    if (!integration.bindTypes(why)) {
        ZV_LOG(LOG_ERROR, "SceneFactory: no COLLADA element type %s", why.c_str());
        fail("SceneFactory: Failed to register integration library",
             "Failed to register integration library");
    }
    ZV_LOG(LOG_INFO, "SceneFactory: Registered integration library");
    if (!loaded.open(uri, why)) {
        ZV_LOG(LOG_ERROR, "SceneFactory: %s refused: %s", uri.c_str(), why.c_str());
        fail("SceneFactory DAE file load failure", "DAE file load failure");
    }
    ZV_LOG(LOG_INFO, "SceneFactory: DAE file load success");
    integration.createObjects();
    daeElement* visualScene = nullptr;
    loaded.getDae().getDatabase()->getElement(&visualScene, 0, nullptr, "visual_scene");
    if (visualScene == nullptr) {
        fail("SceneFactory: no <visual_scene> node in DAE file", "No <visual_scene> in DAE file");
    }
    document = &loaded;
    library = &integration;
    variants.clear();
    const int count = loadNodes(childrenNamed(*visualScene, "node"), scene, nullptr);
    document = nullptr;
    library = nullptr;
    variants.clear();
    return count;
}

int SceneFactory::loadNodes(const std::vector<daeElement*>& nodes, scene::IScene* scene,
                            math::ITransform* parentTransform) {
    int count = 0;
    for (daeElement* node : nodes) {
        std::unique_ptr<math::ITransform> transform(nodeTransform(*node, parentTransform));
        count += loadNodes(childrenNamed(*node, "node"), scene, transform.get());
        count += loadInstances(*node, scene, *transform);
    }
    return count;
}

math::ITransform* SceneFactory::nodeTransform(daeElement& node, math::ITransform* parentTransform) {
    auto* transform = new math::SimpleTransform();
    std::vector<daeElement*> matrices = childrenNamed(node, "matrix");
    if (!matrices.empty()) {
        if (auto* matrix = library->get<intMatrix>(matrices[0], intLevel::converted)) {
            transform->getMatrix()->copy(matrix->getMatrix());
        }
    }
    if (parentTransform != nullptr) transform->compose(parentTransform);
    return transform;
}

int SceneFactory::loadInstances(daeElement& node, scene::IScene* scene,
                                math::ITransform& transform) {
    int count = 0;
    for (daeElement* instance : childrenNamed(node, "instance_geometry")) {
        daeElement* geometry = document->resolve(*instance, instance->getAttribute("url"));
        const std::string geometryName = geometry ? geometry->getAttribute("name") : "";
        ZV_LOG(LOG_INFO, "Loading Mesh: %s", geometryName.c_str());
        daeElement* meshElement = geometry ? geometry->getChild("mesh") : nullptr;
        auto* object = library->get<intMesh>(meshElement, intLevel::converted);
        geometry::Mesh* mesh = object ? object->getMesh() : nullptr;
        ZV_LOG(LOG_INFO, "debug: intObject: %d",
               static_cast<int>(reinterpret_cast<std::uintptr_t>(mesh)));
        // One broken geometry must not take its sibling instances with it.
        if (mesh == nullptr) continue;
        auto* sceneObject = new scene::SceneObject();
        sceneObject->setName(node.getAttribute("name"));
        object->releaseMesh();
        sceneObject->setRenderable(placedMesh(*mesh, *instance, scene));
        // Each object owns its transform, so every object of the node gets its own copy.
        auto* own = new math::SimpleTransform();
        own->getMatrix()->copy(*transform.getMatrix());
        sceneObject->setTransform(own);
        scene->add(sceneObject);
        ++count;
    }
    return count;
}

std::string SceneFactory::materialUri(daeElement& instance, const std::string& symbol) const {
    daeElement* binding = instance.getChild("bind_material");
    if (binding == nullptr) return "#" + symbol;
    std::string uri;
    daeElement* common = binding->getChild("technique_common");
    if (common == nullptr) return uri;
    for (daeElement* material : childrenNamed(*common, "instance_material")) {
        if (material->getAttribute("symbol") == symbol) uri = material->getAttribute("target");
    }
    return uri;
}

namespace {

// A mesh with the converted mesh's vertices and groups as they are, none merged.
geometry::Mesh* copyOf(geometry::Mesh& mesh) {
    auto* copy = new geometry::Mesh();
    copy->setName(mesh.getName());
    copy->getVertexData()->append(*mesh.getVertexData());
    for (materials::IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        auto own = std::make_unique<materials::MaterialGroup>();
        own->setMaterialName(group->getMaterialName());
        own->setMaterialId(group->getMaterialId());
        own->setIndices(group->getIndexData()->getIndexList());
        copy->appendMaterialGroup(std::move(own));
    }
    return copy;
}

}  // namespace

geometry::Mesh* SceneFactory::placedMesh(geometry::Mesh& converted, daeElement& instance,
                                         scene::IScene* scene) {
    std::vector<Binding> bindings;
    std::vector<int> ids;
    for (materials::IMaterialGroup* group : converted.getMaterialGroups(-1)) {
        bindings.push_back(bindingFor(group->getMaterialName(), instance, scene));
        ids.push_back(bindings.back().materialId);
    }
    // Materials live on the groups, so placements binding a symbol differently cannot share
    // one mesh.
    Variants& made = variants[&converted];
    for (const auto& variant : made.meshes) {
        if (variant.first == ids) return variant.second;
    }
    geometry::Mesh* mesh = &converted;
    if (made.meshes.empty()) {
        made.texcoords = converted.getVertexData()->getAttribute(render::ATTRIBUTE_TEXCOORD0);
    } else {
        mesh = copyOf(converted);
        mesh->getVertexData()->setAttribute(render::ATTRIBUTE_TEXCOORD0, made.texcoords);
    }
    applyBindings(*mesh, bindings);
    made.meshes.emplace_back(ids, mesh);
    return mesh;
}

void SceneFactory::applyBindings(geometry::Mesh& mesh, const std::vector<Binding>& bindings) {
    const std::vector<materials::IMaterialGroup*>& groups = mesh.getMaterialGroups(-1);
    for (std::size_t i = 0; i < groups.size() && i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        groups[i]->setMaterialId(binding.materialId);
        groups[i]->setParent(&mesh);
        if (!binding.scaled) continue;
        std::cout << "Maya Texture Profile (Outside): Repeat (U,V): (" << binding.repeatU << ","
                  << binding.repeatV << ") "
                  << "Coverage (U,V): (" << binding.coverageU << "," << binding.coverageV << ") "
                  << std::endl;
        ZV_LOG(LOG_INFO, "Maya Profile Repeat(%.2f,%.2f), Coverage(%.2f,%.2f)", binding.repeatU,
               binding.repeatV, binding.coverageU, binding.coverageV);
        groups[i]->scaleTextureCoordinates(binding.repeatU, binding.repeatV, binding.coverageU,
                                           binding.coverageV);
    }
}

SceneFactory::Binding SceneFactory::bindingFor(const std::string& symbol, daeElement& instance,
                                               scene::IScene* scene) {
    const std::string uri = materialUri(instance, symbol);
    std::cout << "pMaterialNodeURI: " << uri << std::endl;
    daeElement* materialElement = document->resolve(instance, uri);
    daeElement* instanceEffect =
        materialElement ? materialElement->getChild("instance_effect") : nullptr;
    daeElement* effect =
        instanceEffect ? document->resolve(*instanceEffect, instanceEffect->getAttribute("url"))
                       : nullptr;
    auto* effectObject = library->get<intEffect>(effect, intLevel::converted);
    const EffectRecord noEffect;
    const EffectRecord& record = effectObject ? effectObject->getRecord() : noEffect;

    // A copy per binding: one effect may stand behind several differently named materials.
    materials::Material material = record.material ? *record.material : materials::Material();
    material.setName(materialName(materialElement, symbol));
    if (record.material == nullptr) {
        ZV_LOG(LOG_WARN, "SceneFactory: no material for symbol %s (%s); using a default one",
               symbol.c_str(), uri.c_str());
    }
    applyMaterialTable(material);
    Binding binding;
    binding.materialId = scene->addMaterial(material);
    binding.scaled = record.mayaProfile;
    binding.repeatU = record.repeatU;
    binding.repeatV = record.repeatV;
    binding.coverageU = record.coverageU;
    binding.coverageV = record.coverageV;
    return binding;
}

}  // namespace zelvanor
