#pragma once

#include <string>

namespace zelvanor {
namespace geometry {
class IBoundingVolume;
}
namespace math {
class ITransform;
}
namespace render {
class IRenderable;
}

namespace scene {

class ByteReader;
class ByteWriter;

// Everything placed in a scene: a name, an id, a renderable, a transform and a world-space box.
class ISceneObject {
public:
    virtual int getId() = 0;
    virtual void setId(int id) = 0;
    virtual std::string& getName() = 0;
    virtual void setName(const std::string& name) = 0;
    // The world-space volume, computed on first request and cached.
    virtual geometry::IBoundingVolume* getBoundingVolume() = 0;
    // Takes ownership; destroys the volume held before.
    virtual void setBoundingVolume(geometry::IBoundingVolume* volume) = 0;
    virtual math::ITransform* getTransform() = 0;
    // Takes ownership; destroys the transform held before.
    virtual void setTransform(math::ITransform* transform) = 0;
    // Bakes the transform into the vertex positions and resets it to the identity.
    virtual void burnTransform() = 0;
    virtual render::IRenderable* getRenderable() = 0;
    virtual render::IRenderable* renderable() = 0;
    // Not owned: the previous renderable is left alone.
    virtual void setRenderable(render::IRenderable* renderable) = 0;
    // The type's own data, stored in a scene file right after the object's name.
    virtual void writeExtra(ByteWriter& out) = 0;
    virtual void readExtra(ByteReader& in) = 0;
    virtual std::string getTypeName() = 0;
    virtual math::ITransform* currentTransform() = 0;
    virtual ~ISceneObject() = default;
};

}  // namespace scene
}  // namespace zelvanor
