/*
 * Keeps a flat list of objects and can turn it into an octree, answering visibility queries from
 * both. The scene owns the objects, their renderables and the tree, while cameras and lights are
 * only referred to. build has to come before compile, and each succeeds at most once. Objects
 * added after build stay in the flat list and are tested beside the tree.
 */
#include "scene/octreescene.h"

#include "engine/logger.h"
#include "materials/imaterialgroup.h"
#include "materials/materiallibrarymanager.h"
#include "render/framestats.h"
#include "render/frustum.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/camera.h"
#include "scene/isceneobject.h"
#include "scene/light.h"
#include "scene/octree.h"
#include "scene/scenerenderer.h"

namespace zelvanor {
namespace scene {
namespace {
const char kAlreadyInvoked[] = "The compile/build command has already been invoke";
}

OctreeScene::~OctreeScene() {
    releaseObjects();
    delete octree;
}

// Renderables are freed from their own list because several objects may share one; deleting them
// through the objects would free it twice. bounds is left alone, so it still covers the geometry
// once build has moved it into the tree.
void OctreeScene::releaseObjects() {
    for (ISceneObject* object : objects) delete object;
    objects.clear();
    for (render::IRenderable* renderable : renderables) delete renderable;
    renderables.clear();
    ownedRenderables.clear();
}

void OctreeScene::draw() {
    if (renderer) renderer->renderScene(this);
}

bool OctreeScene::build() {
    if (built) {
        ZV_LOG(LOG_CRITICAL, "%s", kAlreadyInvoked);
        return false;
    }
    // A compiled scene has handed its normals and texture coordinates to the graphics card, and the
    // physics bodies refer to its objects' geometry: building now would lose the one and free the
    // other under the world.
    if (compiled) {
        ZV_LOG(LOG_ERROR, "%s", "Cannot build the octree of a compiled scene");
        return false;
    }
    built = true;
    octree = new Octree();
    octree->build(objects);
    // The geometry now lives in the node meshes.
    releaseObjects();
    return true;
}

void OctreeScene::add(ISceneObject* object) {
    objects.push_back(object);
    // The box is merged once, at this moment; moving the object later does not widen the scene's
    // bounds.
    bounds.merge(object->getBoundingVolume());
    render::IRenderable* renderable = object->getRenderable();
    // The set tells whether the renderable is new: three objects sharing one mesh leave a single
    // entry in renderables.
    if (renderable && ownedRenderables.insert(renderable).second) renderables.push_back(renderable);
}

IScene::ObjectList* OctreeScene::getVisibleObjects(const render::Frustum* frustum, Camera* camera) {
    // The result list is a member shared with getAllObjects, so the next call of either overwrites
    // what an earlier caller still points to.
    resultList.clear();
    if (octree) octree->collectVisible(resultList, frustum, camera);
    // The flat list is counted in one step, while tree nodes are counted separately as
    // nodesTested.
    render::frameStats().objectsTested += objects.size();
    for (ISceneObject* object : objects) {
        if (frustum->testBox(object->getBoundingVolume()) != render::Frustum::kOutside) {
            resultList.push_back(object);
        }
    }
    return &resultList;
}

IScene::ObjectList* OctreeScene::getAllObjects() {
    resultList.clear();
    // Flat objects come first, then the tree's nodes, some of which have no renderable.
    resultList.insert(resultList.end(), objects.begin(), objects.end());
    if (octree) octree->collectAll(resultList);
    return &resultList;
}

ISceneObject* OctreeScene::getObject(const std::string& wanted) {
    // The first match wins when names repeat. Tree nodes are not searched, so objects taken in by
    // build are no longer found.
    for (ISceneObject* object : objects) {
        if (object->getName() == wanted) return object;
    }
    return nullptr;
}

void OctreeScene::addCamera(Camera* camera) {
    cameras.push_back(camera);
}

Camera* OctreeScene::getCamera(const std::string& wanted) {
    for (Camera* camera : cameras) {
        if (camera->getName() == wanted) return camera;
    }
    return nullptr;
}

void OctreeScene::addLight(Light* light) {
    lights.push_back(light);
}

Light* OctreeScene::getLight(const std::string& wanted) {
    for (Light* light : lights) {
        if (light->name == wanted) return light;
    }
    return nullptr;
}

// Each mesh goes to the driver when first drawn: a town's pieces out of sight or hidden cost
// neither the upload at start nor the driver's copy.
void OctreeScene::uploadRenderable(render::IRenderable* renderable) {
    if (!renderable) return;
    renderable->getVertexData()->uploadAtFirstBind();
    for (materials::IMaterialGroup* group : renderable->getMaterialGroups(-1)) {
        group->getIndexData()->uploadAtFirstBind();
    }
}

bool OctreeScene::compile() {
    if (compiled) {
        ZV_LOG(LOG_CRITICAL, "%s", kAlreadyInvoked);
        return false;
    }
    // Besides stopping a second compile, the flag bars build and splitLargeObjects from then on.
    compiled = true;
    // Node meshes are uploaded right here, unlike those of flat objects, which wait for their
    // first bind.
    if (octree) octree->uploadMeshes();
    // A mesh shared by several objects is uploaded once.
    for (render::IRenderable* renderable : renderables) uploadRenderable(renderable);
    return true;
}

int OctreeScene::addMaterial(const materials::Material& material) {
    // The name is the key: a second material of the same name gets the existing index and its own
    // values are dropped.
    int existing = getMaterialIndex(material.getName());
    if (existing >= 0) return existing;
    return appendMaterial(material);
}

materials::Material* OctreeScene::getMaterialById(int id) {
    auto entry = materialMap.find(id);
    // The scene's own material also serves when no libraries are set, even if the map has an
    // entry.
    if (entry == materialMap.end() || !materialLibraries) return getMaterial(id);
    return materialLibraries->getMaterial(entry->second.first, entry->second.second);
}

void OctreeScene::setMaterialsEnabled(bool flag) {
    // Going through getMaterialById switches the library material where an id is mapped, and ids
    // without a material are passed over.
    for (int i = 0; i < getNumMaterials(); ++i) {
        if (materials::Material* material = getMaterialById(i)) material->setEnabled(flag ? 1 : 0);
    }
}

}  // namespace scene
}  // namespace zelvanor
