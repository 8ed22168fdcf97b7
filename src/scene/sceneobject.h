/*
 * Declares the plain scene object, which holds a name, an id, a placement and a pointer to what is
 * drawn. The bounding volume is built when first asked for, so the renderable and transform should
 * be set before that.
 */
#pragma once

#include <string>

#include "scene/isceneobject.h"

namespace zelvanor {
namespace scene {

// A placed object. It owns its transform and bounding volume, not its renderable.
class SceneObject : public ISceneObject {
public:
    SceneObject() = default;
    // The destructor deletes raw pointers, so a copy would free the same transform and volume
    // twice.
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    int getId() override { return id; }
    void setId(int value) override { id = value; }
    std::string& getName() override { return name; }
    void setName(const std::string& value) override { name = value; }
    geometry::IBoundingVolume* getBoundingVolume() override;
    // Takes ownership and frees the volume held before.
    void setBoundingVolume(geometry::IBoundingVolume* volume) override;
    math::ITransform* getTransform() override { return transform; }
    // Takes ownership; a volume already computed is not moved along.
    void setTransform(math::ITransform* value) override;
    void burnTransform() override;
    render::IRenderable* getRenderable() override { return renderableObject; }
    render::IRenderable* renderable() override { return renderableObject; }
    // The previous renderable is not freed, and a cached volume stays as it is.
    void setRenderable(render::IRenderable* value) override { renderableObject = value; }
    void writeExtra(ByteWriter& out) override;
    void readExtra(ByteReader& in) override;
    std::string getTypeName() override { return "SimpleObject"; }
    math::ITransform* currentTransform() override { return transform; }
    ~SceneObject() override;

private:
    // A new box over the renderable's positions, in the object's local coordinates.
    void computeLocalBox();

    int id = 0;
    std::string name = "default";
    render::IRenderable* renderableObject = nullptr;
    // Null until first requested or set.
    geometry::IBoundingVolume* volume = nullptr;
    math::ITransform* transform = nullptr;
};

}  // namespace scene
}  // namespace zelvanor
