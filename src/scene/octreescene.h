#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "geometry/boundingbox.h"
#include "scene/iscene.h"

namespace zelvanor {
namespace render {
class IRenderable;
}

namespace scene {

class Octree;

// The scene of the viewer: a flat object list that can be compiled into an octree.
class OctreeScene : public IScene {
public:
    OctreeScene() = default;
    ~OctreeScene() override;

    void draw() override;
    int getNumObjects() override { return 0; }
    void* getObjectAt(int) override { return nullptr; }
    int getNumFaces() override { return 0; }
    int getNumVertices() override { return 0; }
    int queryA(int) override { return 0; }
    int queryB(int) override { return 0; }
    int getNumFacesOf(int) override { return 0; }
    int getNumVerticesOf(int) override { return 0; }

    bool build() override;
    void add(ISceneObject* object) override;
    ObjectList* getVisibleObjects(const render::Frustum* frustum, Camera* camera) override;
    ObjectList* getAllObjects() override;
    ISceneObject* getObject(const std::string& name) override;
    void addCamera(Camera* camera) override;
    Camera* getCamera(const std::string& name) override;
    std::vector<Camera*>* getCameras() override { return &cameras; }
    void addLight(Light* light) override;
    Light* getLight(const std::string& name) override;
    std::vector<Light*>* getLights() override { return &lights; }
    bool compile() override;
    geometry::BoundingBox* getBoundingBox() override { return &bounds; }
    int addMaterial(const materials::Material& material) override;
    // The pass's library material mapped to id; without a map entry, the scene's own material
    // at that position (null when there is none either).
    materials::Material* getMaterialById(int id) override;
    std::string getTypeName() override { return "Octree"; }
    void setMaterialsEnabled(bool flag) override;
    void setRenderer(ISceneRenderer* value) override { renderer = value; }
    ISceneRenderer* getRenderer() override { return renderer; }

    Octree* getOctree() { return octree; }

    // Cuts every flat object of more than maxTriangles triangles into the pieces of its own octree
    // (nodes split above maxTriangles), so that culling can leave out the parts out of sight.
    // Pieces keep the object's name and place; objects sharing their mesh and those keepWhole
    // accepts stay as they are. Only before compile and build. Returns the pieces made. onCut
    // hears of each object cut, with its pieces, before the object is deleted.
    using CutNotice = std::function<void(ISceneObject* whole, const ObjectList& pieces)>;
    std::size_t splitLargeObjects(int maxTriangles,
                                  const std::function<bool(ISceneObject&)>& keepWhole,
                                  const CutNotice& onCut = {});

private:
    void releaseObjects();
    static void uploadRenderable(render::IRenderable* renderable);
    void splitObject(ISceneObject* object, int maxTriangles, ObjectList& pieces,
                     const CutNotice& onCut);
    void forgetRenderable(render::IRenderable* renderable);

    ISceneRenderer* renderer = nullptr;
    ObjectList resultList;
    ObjectList objects;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    Octree* octree = nullptr;
    bool compiled = false;
    bool built = false;
    geometry::BoundingBox bounds;
    // The renderables of added objects; objects share them, the scene owns them.
    std::vector<render::IRenderable*> renderables;
    std::unordered_set<render::IRenderable*> ownedRenderables;
};

}  // namespace scene
}  // namespace zelvanor
