#include "scene/sceneobject.h"

#include <vector>

#include "geometry/boundingbox.h"
#include "math/itransform.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"

namespace zelvanor {
namespace scene {

SceneObject::~SceneObject() {
    delete volume;
    delete transform;
}

void SceneObject::computeLocalBox() {
    delete volume;
    volume = new geometry::BoundingBox();
    if (!renderableObject) return;
    volume->calculate(renderableObject->getVertexData()->getAttribute(0));
}

geometry::IBoundingVolume* SceneObject::getBoundingVolume() {
    if (volume) return volume;
    computeLocalBox();
    // An object without geometry keeps the empty box; moving it would give it a huge extent.
    if (renderableObject && transform) volume->transform(transform);
    return volume;
}

void SceneObject::setBoundingVolume(geometry::IBoundingVolume* value) {
    if (value == volume) return;
    delete volume;
    volume = value;
}

void SceneObject::setTransform(math::ITransform* value) {
    if (value == transform) return;
    delete transform;
    transform = value;
}

void SceneObject::burnTransform() {
    if (renderableObject && transform) {
        const math::Mat4& matrix = *transform->getMatrix();
        std::vector<math::Vec3>& positions = renderableObject->getVertexData()->editAttribute(0);
        for (math::Vec3& p : positions) matrix.transformPoint(p);
        transform->getMatrix()->setIdentity();
    }
    computeLocalBox();
}

void SceneObject::writeExtra(ByteWriter&) {}

void SceneObject::readExtra(ByteReader&) {}

}  // namespace scene
}  // namespace zelvanor
