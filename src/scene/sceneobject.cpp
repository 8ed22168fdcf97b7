/*
 * Works out an object's box from its vertex positions and can bake its transform into them. The
 * box is made on first request and then kept: a new transform or renderable does not refresh it,
 * but burnTransform does.
 */
#include "scene/sceneobject.h"

#include <vector>

#include "geometry/boundingbox.h"
#include "math/directiontransform.h"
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
    // Without this check, setting the current volume again would free it and keep a dangling
    // pointer.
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
        render::VertexData& data = *renderableObject->getVertexData();
        // The vertices are changed in place, so other objects sharing this renderable see them
        // moved too.
        for (math::Vec3& p : data.editAttribute(render::ATTRIBUTE_POSITION)) {
            matrix.transformPoint(p);
        }
        // Turned or scaled positions need their surface directions turned with them, or the
        // surface is lit from where it faced before.
        render::AttributeList& normals = data.editAttribute(render::ATTRIBUTE_NORMAL);
        math::transformDirections(matrix, normals.data(), normals.size());
        for (int generic : {render::ATTRIBUTE_TANGENT, render::ATTRIBUTE_BINORMAL}) {
            // Absent attributes are skipped; the others are turned in a copy, which then replaces
            // the stored list.
            if (data.getGenericAttribute(generic).empty()) continue;
            render::AttributeList directions = data.getGenericAttribute(generic);
            math::transformDirections(matrix, directions.data(), directions.size());
            data.setGenericAttribute(generic, std::move(directions), 0);
        }
        // The vertices now carry the placement, so a matrix left as it was would apply it twice.
        transform->getMatrix()->setIdentity();
    }
    // With the transform at identity, the local box is also the placed one.
    computeLocalBox();
}

void SceneObject::writeExtra(ByteWriter&) {}

void SceneObject::readExtra(ByteReader&) {}

}  // namespace scene
}  // namespace zelvanor
