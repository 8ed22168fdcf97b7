/*
 * Walks a COLLADA node tree and turns geometry and controller instances into scene objects. load()
 * wraps one loadDocument() run, in which element classes are bound before the document opens, and
 * clears up after it however it ended. The recursion carries the accumulated matrix downwards and
 * the object count upwards. At an instance the mesh passes through conversion, then the bind shape
 * for a controller, then material binding, and each stage may hand back a mesh made earlier. Those
 * caches and the document and library pointers are members that hold good only during one load.
 */
#include "loader/colladaloader.h"

#include <dae.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/logger.h"
#include "geometry/mesh.h"
#include "intEffect.h"
#include "intLibrary.h"
#include "intMesh.h"
#include "intRegistration.h"
#include "loader/colladachildren.h"
#include "loader/colladadocument.h"
#include "loader/colladatransform.h"
#include "loader/materialtable.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/directiontransform.h"
#include "math/simpletransform.h"
#include "mendral/filepath.h"
#include "scene/iscene.h"
#include "scene/sceneobject.h"

namespace zelvanor {

namespace {

// Children with any of the names, in document order.
std::vector<daeElement*> childrenNamed(daeElement& element,
                                       std::initializer_list<const char*> names) {
    std::vector<daeElement*> found;
    for (daeElement* child : childrenOf(element)) {
        for (const char* name : names) {
            if (std::strcmp(child->getElementName(), name) == 0) {
                found.push_back(child);
                // One match is enough; without the break a name listed twice would return the
                // child twice.
                break;
            }
        }
    }
    return found;
}

std::vector<daeElement*> childrenNamed(daeElement& element, const char* name) {
    return childrenNamed(element, {name});
}

// The <material>'s name, else its id, else the symbol that asked for it.
std::string materialName(daeElement* material, const std::string& symbol) {
    if (material == nullptr) return symbol;
    // A missing attribute reads as an empty string, so a material with id m1 and no name is called
    // m1.
    std::string name = material->getAttribute("name");
    if (name.empty()) name = material->getAttribute("id");
    return name.empty() ? symbol : name;
}

// A mesh with the converted mesh's vertices and groups as they are, none merged.
geometry::Mesh* copyOf(geometry::Mesh& mesh) {
    auto* copy = new geometry::Mesh();
    copy->setName(mesh.getName());
    copy->getVertexData()->append(*mesh.getVertexData());
    // Groups are rebuilt in the same order, because applyBindings() later pairs groups with
    // bindings by position. The caller takes over the bare pointer.
    for (materials::IMaterialGroup* group : mesh.getMaterialGroups(-1)) {
        auto own = std::make_unique<materials::MaterialGroup>();
        own->setMaterialName(group->getMaterialName());
        own->setMaterialId(group->getMaterialId());
        own->setIndices(group->getIndexData()->getIndexList());
        copy->appendMaterialGroup(std::move(own));
    }
    return copy;
}

// Sixteen numbers row by row; missing ones keep the identity's.
math::Mat4 rowMajorMatrix(const std::string& text) {
    math::Mat4 m;
    std::istringstream values(text);
    float value;
    // set() takes the column first, then the row: the fourth number, i = 3, goes to column 3 of
    // row 0, the x translation. Text that is not a number ends the reading just as the end of the
    // text does.
    for (int i = 0; i < 16 && values >> value; ++i) m.set(i % 4, i / 4, value);
    return m;
}

// A refusal on one line: what failed, then, when known, why in a few words.
std::string refusal(const char* message, const std::string& reason = "") {
    return reason.empty() ? message : std::string(message) + ": " + reason;
}

}  // namespace

LoadResult SceneFactory::load(scene::IScene* scene, const std::string& uri) {
    ZV_LOG(LOG_INFO, "SceneFactory: Loading %s", uri.c_str());
    // Used only to name the file in a failure; the document itself is opened by the URI as given.
    const std::string file = FilePath(uri).toNativePath();
    std::string reason;
    // Whatever the DOM or the conversion throws refuses this document only.
    try {
        reason = loadDocument(scene, uri);
    } catch (const std::exception& error) {
        reason = error.what();
    }
    // Both pointers aimed at locals of loadDocument(), which are gone by now, whether it returned
    // or threw. The maps are keyed by mesh and element addresses, which a later document could
    // reuse, so they must not outlive this one either. The DOM-wide cleanup comes last, once the
    // local document has been destroyed.
    document = nullptr;
    library = nullptr;
    variants.clear();
    bindPoses.clear();
    DAE::cleanup();
    return reason.empty() ? LoadResult() : LoadResult::failure(file, reason);
}

std::string SceneFactory::emptyReason() const {
    // A conversion failure says more than the absence of geometry, so it comes first. An empty
    // result means that some mesh was found but nothing recorded why it gave no object; refusal()
    // then prints its message alone.
    if (!failure.empty()) return failure;
    return placedGeometry ? "" : "no geometry";
}

std::string SceneFactory::loadDocument(scene::IScene* scene, const std::string& uri) {
    // Declared before the library, which is built on it, so that it is destroyed after the
    // library.
    ColladaDocument loaded;
    intLibrary integration(loaded);
    registerIntegrationClasses(integration);
    std::string why;
    if (!integration.bindTypes(why)) {
        return refusal("Failed to register integration library", "no COLLADA element type " + why);
    }
    ZV_LOG(LOG_INFO, "SceneFactory: Registered integration library");
    if (!loaded.open(uri, why)) return refusal("DAE file load failure", why);
    ZV_LOG(LOG_INFO, "SceneFactory: DAE file load success");
    integration.createObjects();
    daeDatabase& database = *loaded.getDae().getDatabase();
    daeElement* visualScene = nullptr;
    database.getElement(&visualScene, 0, nullptr, "visual_scene");
    if (visualScene == nullptr) {
        // The load is refused either way; this lookup only decides whether the message adds that
        // the document has no geometry at all.
        daeElement* geometry = nullptr;
        database.getElement(&geometry, 0, nullptr, "geometry");
        return refusal("No <visual_scene> in DAE file", geometry ? "" : "no geometry");
    }
    if (database.getElementCount(nullptr, "animation") > 0) {
        ZV_LOG(LOG_INFO, "SceneFactory: animations are ignored");
    }
    // Lent to the recursive methods below, which use them without a null check. They stay valid
    // only until this method returns.
    document = &loaded;
    library = &integration;
    startDocument();
    math::SimpleTransform axes;
    // Passed as the parent of the top nodes, so it acts last on every point. In a Z-up document
    // with a unit of 0.01 metres, the point (0, 0, 100) first shrinks to (0, 0, 1) and then turns
    // to (0, 1, 0).
    axes.getMatrix()->copy(documentMatrix(loaded.getRoot()));
    const int count = loadNodes(childrenNamed(*visualScene, "node"), scene, &axes);
    return count == 0 ? refusal("No objects were loaded into world", emptyReason()) : "";
}

// Forgets what the previous document left behind. An exception thrown inside loadInstancedNode()
// skips its pop_back, so instancing may still hold entries here. The limit on instanced nodes is a
// setting and is kept.
void SceneFactory::startDocument() {
    variants.clear();
    bindPoses.clear();
    instancing.clear();
    instancedVisits = 0;
    placedGeometry = false;
    failure.clear();
}

int SceneFactory::loadNodes(const std::vector<daeElement*>& nodes, scene::IScene* scene,
                            math::ITransform* parentTransform) {
    // A null parent means the identity. Since instances are resolved through document and library,
    // this works only while a load is in progress.
    const math::Mat4 parent = parentTransform ? *parentTransform->getMatrix() : math::Mat4();
    int count = 0;
    for (daeElement* node : nodes) count += loadNode(*node, scene, parent);
    return count;
}

int SceneFactory::loadNode(daeElement& node, scene::IScene* scene, const math::Mat4& parent) {
    // The parent acts on what the child's own placement has already placed.
    math::SimpleTransform transform;
    // The product is parent times node. With a parent that moves by 10 along x and a node that
    // scales by 2, x = 1 becomes 2 and then 12; the reverse order would give 22.
    transform.getMatrix()->copy(parent).multiply(nodeMatrix(node));
    int count = 0;
    for (daeElement* child : childrenNamed(node, {"node", "instance_node"})) {
        if (std::strcmp(child->getElementName(), "node") == 0) {
            count += loadNode(*child, scene, *transform.getMatrix());
        } else {
            count += loadInstancedNode(*child, scene, *transform.getMatrix());
        }
    }
    // Child nodes come first, so their objects enter the scene ahead of this node's own.
    return count + loadInstances(node, scene, transform);
}

int SceneFactory::loadInstancedNode(daeElement& instance, scene::IScene* scene,
                                    const math::Mat4& parent) {
    const std::string url = instance.getAttribute("url");
    daeElement* target = document->resolve(instance, url);
    if (target == nullptr || std::strcmp(target->getElementName(), "node") != 0) {
        ZV_LOG(LOG_WARN, "SceneFactory: <instance_node> %s names no node", url.c_str());
        return 0;
    }
    // The list holds only the targets on the current path, not all that were ever placed. Two
    // siblings may therefore instance the same node, while a node reached again from inside itself
    // is refused before it can recurse for ever.
    if (std::find(instancing.begin(), instancing.end(), target) != instancing.end()) {
        ZV_LOG(LOG_WARN, "SceneFactory: <instance_node> %s instances itself", url.c_str());
        return 0;
    }
    // Each level is a call deeper; a long enough chain of distinct nodes would end the stack.
    if (instancing.size() >= kMaxInstanceDepth) {
        ZV_LOG(LOG_WARN, "SceneFactory: <instance_node> %s nested deeper than %zu; skipped",
               url.c_str(), kMaxInstanceDepth);
        return 0;
    }
    // Nodes instancing each other several times over multiply: a few bytes could ask for
    // billions of objects.
    if (instancedVisits >= instancedNodeLimit) {
        // Only the first skipped instance logs. With a limit of 2, the third instance finds the
        // counter at 2, warns and leaves it at 3; the fourth finds 3 and is skipped silently.
        if (instancedVisits++ == instancedNodeLimit) {
            ZV_LOG(LOG_WARN, "SceneFactory: more than %d instanced nodes; the rest are skipped",
                   instancedNodeLimit);
        }
        return 0;
    }
    ++instancedVisits;
    instancing.push_back(target);
    const int count = loadNode(*target, scene, parent);
    instancing.pop_back();
    return count;
}

int SceneFactory::loadInstances(daeElement& node, scene::IScene* scene,
                                math::ITransform& transform) {
    int count = 0;
    for (daeElement* instance : childrenNamed(node, {"instance_geometry", "instance_controller"})) {
        const bool controlled = std::strcmp(instance->getElementName(), "instance_controller") == 0;
        daeElement* controller = nullptr;
        daeElement* geometry = nullptr;
        if (controlled) {
            controller = document->resolve(*instance, instance->getAttribute("url"));
            // A controller that does not resolve gives a null geometry here, and so no mesh. The
            // dereference of controller further down relies on that.
            geometry = controlledGeometry(controller);
        } else {
            geometry = document->resolve(*instance, instance->getAttribute("url"));
        }
        const std::string geometryName = geometry ? geometry->getAttribute("name") : "";
        ZV_LOG(LOG_INFO, "Loading Mesh: %s", geometryName.c_str());
        intMesh* owner = nullptr;
        geometry::Mesh* mesh = convertedMesh(geometry, *instance, owner);
        if (mesh != nullptr && controlled) mesh = bindPoseMesh(*controller, *mesh);
        // The scene owns what it draws; a converted mesh only drawn posed stays the library's.
        if (mesh != nullptr) owner->releaseMesh(mesh);
        ZV_LOG(LOG_INFO, "debug: intObject: %d",
               static_cast<int>(reinterpret_cast<std::uintptr_t>(mesh)));
        // One broken geometry must not take its sibling instances with it.
        if (mesh == nullptr) continue;
        auto* sceneObject = new scene::SceneObject();
        // Objects made from several instances in one node all carry that node's name.
        sceneObject->setName(node.getAttribute("name"));
        // placedMesh() may return a copy instead of the mesh passed in, so its result is what the
        // object must draw.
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

geometry::Mesh* SceneFactory::convertedMesh(daeElement* geometry, daeElement& instance,
                                            intMesh*& object) {
    daeElement* meshElement = geometry ? geometry->getChild("mesh") : nullptr;
    // Fetched first at the created level, so that the texcoord set can be handed over before the
    // second call asks for the converted level.
    object = library->get<intMesh>(meshElement, intLevel::created);
    if (object == nullptr) return nullptr;
    // Set before conversion is tried: a mesh that fails to convert still counts as geometry, and
    // emptyReason() then gives the failure instead of claiming there was none.
    placedGeometry = true;
    // Each instance may bind its own set; the first one converts the mesh.
    const int set = wantedTexcoordSet(instance);
    object->setTexcoordSet(set);
    library->get(meshElement, intLevel::converted);
    if (object->getMesh() == nullptr) {
        // Later failures are dropped, so the report names the first one met.
        if (failure.empty()) failure = object->getFailure();
        return nullptr;
    }
    return object->meshForSet(set);
}

// The TEXCOORD set the instance binds to the texcoord name its first bound diffuse texture
// reads; -1 when it binds none.
int SceneFactory::wantedTexcoordSet(daeElement& instance) {
    daeElement* binding = instance.getChild("bind_material");
    daeElement* common = binding ? binding->getChild("technique_common") : nullptr;
    if (common == nullptr) return -1;
    for (daeElement* material : childrenNamed(*common, "instance_material")) {
        const EffectRecord* record =
            effectRecord(document->resolve(*material, material->getAttribute("target")));
        // A material without a usable effect or a named texcoord does not settle the matter; the
        // search goes on to the next one.
        if (record == nullptr || record->texcoord.empty()) continue;
        for (daeElement* input : childrenNamed(*material, "bind_vertex_input")) {
            if (input->getAttribute("semantic") == record->texcoord &&
                input->getAttribute("input_semantic") == "TEXCOORD") {
                // If the effect reads TEX0 and the input has semantic TEX0, input_semantic
                // TEXCOORD and input_set 1, the result is 1. A missing or non-numeric input_set
                // reads as 0.
                return std::atoi(input->getAttribute("input_set").c_str());
            }
        }
    }
    return -1;
}

// Follows material, instance_effect and effect, converting the effect on first need. The result
// points into the library's object, so it must not be kept beyond the load; a break in the chain
// gives null.
const EffectRecord* SceneFactory::effectRecord(daeElement* materialElement) {
    daeElement* instanceEffect =
        materialElement ? materialElement->getChild("instance_effect") : nullptr;
    daeElement* effect =
        instanceEffect ? document->resolve(*instanceEffect, instanceEffect->getAttribute("url"))
                       : nullptr;
    auto* object = library->get<intEffect>(effect, intLevel::converted);
    return object ? &object->getRecord() : nullptr;
}

// The geometry a controller deforms, through any morphs a skin wraps.
daeElement* SceneFactory::controlledGeometry(daeElement* controller) {
    // The bound stops controllers that name each other in a circle. A skin over a morph over a
    // geometry takes two turns; a chain of eight controllers still resolves, a ninth gives null.
    for (int depth = 0; controller != nullptr && depth < 8; ++depth) {
        daeElement* deformer = controller->getChild("skin");
        if (deformer == nullptr) deformer = controller->getChild("morph");
        if (deformer == nullptr) return nullptr;
        daeElement* source = document->resolve(*deformer, deformer->getAttribute("source"));
        if (source == nullptr || std::strcmp(source->getElementName(), "controller") != 0) {
            return source;
        }
        controller = source;
    }
    return nullptr;
}

geometry::Mesh* SceneFactory::bindPoseMesh(daeElement& controller, geometry::Mesh& mesh) {
    ZV_LOG(LOG_INFO, "SceneFactory: controller %s drawn in its bind pose, without animation",
           controller.getAttribute("id").c_str());
    daeElement* skin = controller.getChild("skin");
    daeElement* matrix = skin ? skin->getChild("bind_shape_matrix") : nullptr;
    // A morph, or a skin without the matrix, has nothing to apply, so the shared mesh is used as
    // it is.
    if (matrix == nullptr) return &mesh;
    // Keyed by both: one mesh may be deformed by several controllers, and one controller may meet
    // several meshes when instances bind different texcoord sets. A second instance of the same
    // pair gets the same posed mesh.
    auto found = bindPoses.find({&controller, &mesh});
    if (found != bindPoses.end()) return found->second;
    const math::Mat4 shape = rowMajorMatrix(matrix->getCharData());
    // An identity shape would only duplicate the vertices.
    if (shape.equals(math::Mat4())) return &mesh;
    geometry::Mesh* posed = copyOf(mesh);
    render::VertexData& data = *posed->getVertexData();
    for (math::Vec3& p : data.editAttribute(render::ATTRIBUTE_POSITION)) shape.transformPoint(p);
    render::AttributeList& normals = data.editAttribute(render::ATTRIBUTE_NORMAL);
    math::transformDirections(shape, normals.data(), normals.size());
    for (int generic : {render::ATTRIBUTE_TANGENT, render::ATTRIBUTE_BINORMAL}) {
        // Unlike the positions and normals, which are edited in place, these are changed in a
        // local list that must be stored back.
        render::AttributeList directions = data.getGenericAttribute(generic);
        math::transformDirections(shape, directions.data(), directions.size());
        data.setGenericAttribute(generic, std::move(directions), 0);
    }
    bindPoses[{&controller, &mesh}] = posed;
    return posed;
}

std::string SceneFactory::materialUri(daeElement& instance, const std::string& symbol) const {
    daeElement* binding = instance.getChild("bind_material");
    // Without any binding the symbol itself is taken as the id of a material in the document.
    if (binding == nullptr) return "#" + symbol;
    std::string uri;
    daeElement* common = binding->getChild("technique_common");
    if (common == nullptr) return uri;
    for (daeElement* material : childrenNamed(*common, "instance_material")) {
        // There is no early exit, so the last entry for a symbol wins. A symbol that the binding
        // does not list gives an empty URI; it does not fall back to the symbol as an id.
        if (material->getAttribute("symbol") == symbol) uri = material->getAttribute("target");
    }
    return uri;
}

geometry::Mesh* SceneFactory::placedMesh(geometry::Mesh& converted, daeElement& instance,
                                         scene::IScene* scene) {
    std::vector<Binding> bindings;
    std::vector<int> ids;
    // Bindings are made before the lookup because the material ids are its key. A placement that
    // ends up reusing a mesh has therefore also gone through addMaterial().
    for (materials::IMaterialGroup* group : converted.getMaterialGroups(-1)) {
        bindings.push_back(bindingFor(group->getMaterialName(), instance, scene));
        ids.push_back(bindings.back().materialId);
    }
    // Materials live on the groups, so placements binding a symbol differently cannot share
    // one mesh.
    Variants& made = variants[&converted];
    // Suppose a first placement has ids 4 and 7 and takes the converted mesh. One with 4 and 9
    // gets a copy, and a later one with 4 and 7 gets the converted mesh again. Reuse thus depends
    // on the scene giving equal ids for equal bindings.
    for (const auto& variant : made.meshes) {
        if (variant.first == ids) return variant.second;
    }
    geometry::Mesh* mesh = &converted;
    if (made.meshes.empty()) {
        // Must be saved before applyBindings() runs, as that may scale the coordinates of the
        // converted mesh itself.
        made.texcoords = converted.getVertexData()->getAttribute(render::ATTRIBUTE_TEXCOORD0);
    } else {
        mesh = copyOf(converted);
        // The copy inherits coordinates that the first binding may have scaled. Had that turned
        // 0.25 into 0.5, this binding's own scaling would start from 0.5 without the reset.
        mesh->getVertexData()->setAttribute(render::ATTRIBUTE_TEXCOORD0, made.texcoords);
    }
    applyBindings(*mesh, bindings);
    made.meshes.emplace_back(ids, mesh);
    return mesh;
}

void SceneFactory::applyBindings(geometry::Mesh& mesh, const std::vector<Binding>& bindings) {
    const std::vector<materials::IMaterialGroup*>& groups = mesh.getMaterialGroups(-1);
    // Entry i of both lists belongs to the same group, since bindings were collected in group
    // order and copyOf() keeps that order.
    for (std::size_t i = 0; i < groups.size() && i < bindings.size(); ++i) {
        const Binding& binding = bindings[i];
        groups[i]->setMaterialId(binding.materialId);
        groups[i]->setParent(&mesh);
        // Without a Maya profile the coordinates stay as converted.
        if (!binding.scaled) continue;
        std::cout << "Maya Texture Profile (Outside): Repeat (U,V): (" << binding.repeatU << ","
                  << binding.repeatV << ") "
                  << "Coverage (U,V): (" << binding.coverageU << "," << binding.coverageV << ") "
                  << '\n';
        ZV_LOG(LOG_INFO, "Maya Profile Repeat(%.2f,%.2f), Coverage(%.2f,%.2f)", binding.repeatU,
               binding.repeatV, binding.coverageU, binding.coverageV);
        groups[i]->scaleTextureCoordinates(binding.repeatU, binding.repeatV, binding.coverageU,
                                           binding.coverageV);
    }
}

SceneFactory::Binding SceneFactory::bindingFor(const std::string& symbol, daeElement& instance,
                                               scene::IScene* scene) {
    const std::string uri = materialUri(instance, symbol);
    std::cout << "pMaterialNodeURI: " << uri << '\n';
    daeElement* materialElement = document->resolve(instance, uri);
    // Stands in when no effect is found, so the code below reads one record in both cases. It must
    // live as long as the reference bound to it.
    const EffectRecord noEffect;
    const EffectRecord* found = effectRecord(materialElement);
    const EffectRecord& record = found ? *found : noEffect;

    // A copy per binding: one effect may stand behind several differently named materials.
    materials::Material material = record.material ? *record.material : materials::Material();
    material.setName(materialName(materialElement, symbol));
    if (record.material == nullptr) {
        ZV_LOG(LOG_WARN, "SceneFactory: no material for symbol %s (%s); using a default one",
               symbol.c_str(), uri.c_str());
    }
    // Runs before addMaterial(), so the scene receives the material with the table already
    // applied.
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
