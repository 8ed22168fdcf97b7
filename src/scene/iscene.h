#pragma once

#include <string>
#include <vector>

#include "geometry/boundingbox.h"
#include "scene/ceditormodel.h"

namespace zelvanor {
namespace render {
class Frustum;
}

namespace scene {

class Camera;
class ISceneObject;
class ISceneRenderer;
struct Light;

// The scene: objects, their compiled octree, cameras, lights and the material list.
class IScene : public CEditorModel {
public:
    using ObjectList = std::vector<ISceneObject*>;

    virtual bool build() = 0;
    // Takes ownership of the object.
    virtual void add(ISceneObject* object) = 0;
    // The objects and octree nodes whose boxes are not wholly outside the frustum. The list is
    // the scene's own and is refilled by the next query.
    virtual ObjectList* getVisibleObjects(const render::Frustum* frustum, Camera* camera) = 0;
    // Flat objects first, then every octree node breadth first; the same list as above.
    virtual ObjectList* getAllObjects() = 0;
    virtual ISceneObject* getObject(const std::string& name) = 0;
    virtual void addCamera(Camera* camera) = 0;
    virtual Camera* getCamera(const std::string& name) = 0;
    virtual std::vector<Camera*>* getCameras() = 0;
    virtual void addLight(Light* light) = 0;
    virtual Light* getLight(const std::string& name) = 0;
    virtual std::vector<Light*>* getLights() = 0;
    virtual bool compile() = 0;
    virtual geometry::BoundingBox* getBoundingBox() = 0;
    // Position of the material of that name, storing a copy first when there is none.
    virtual int addMaterial(const materials::Material& material) = 0;
    virtual materials::Material* getMaterialById(int id) = 0;
    virtual std::string getTypeName() = 0;
    virtual void setMaterialsEnabled(bool flag) = 0;
    // Who draw hands the scene to; not owned. Without one, draw does nothing.
    virtual void setRenderer(ISceneRenderer* renderer) = 0;
    virtual ISceneRenderer* getRenderer() = 0;
};

}  // namespace scene
}  // namespace zelvanor
