/*
 * Decides whether a cascade's depth map is stale by flattening what shapes it into a byte string
 * and comparing that with the string of the last drawing. needsDrawing writes the new description
 * into wanted; after the map has been drawn, markDrawn moves it to held, so the two belong
 * together in that order for the same cascade. Without markDrawn, held goes on describing the
 * earlier drawing.
 */
#include "render/shadowcascadesdrawn.h"

#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "math/itransform.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/isceneobject.h"

namespace zelvanor {
namespace render {
namespace {

template <typename T>
void add(std::vector<unsigned char>& bytes, const T& value) {
    // The raw bytes are copied, so a pointer is compared by its address, not by what it points to.
    const auto* first = reinterpret_cast<const unsigned char*>(&value);
    bytes.insert(bytes.end(), first, first + sizeof value);
}

void addGroups(std::vector<unsigned char>& bytes, IRenderable& renderable, scene::IScene& scene) {
    for (materials::IMaterialGroup* group : renderable.getMaterialGroups(-1)) {
        const materials::Material* material = scene.getMaterialById(group->getMaterialId());
        add(bytes, group);
        add(bytes, group->getIndexData()->getIndexCount());
        add(bytes, material);
        add(bytes, material ? material->getEnabled() : 0);
    }
}

void addCaster(std::vector<unsigned char>& bytes, scene::ISceneObject& object,
               scene::IScene& scene) {
    IRenderable* renderable = object.getRenderable();
    add(bytes, &object);
    add(bytes, renderable);
    math::ITransform* transform = object.getTransform();
    add(bytes, transform ? *transform->getMatrix() : math::Mat4());
    if (renderable) addGroups(bytes, *renderable, scene);
}

}  // namespace

bool ShadowCascadesDrawn::needsDrawing(int cascade, const math::Mat4& lightViewProjection,
                                       const scene::IScene::ObjectList& casters,
                                       scene::IScene& scene) {
    std::vector<unsigned char>& bytes = wanted[cascade];
    bytes.clear();
    add(bytes, lightViewProjection);
    for (scene::ISceneObject* object : casters) addCaster(bytes, *object, scene);
    return !drawn[cascade] || bytes != held[cascade];
}

void ShadowCascadesDrawn::markDrawn(int cascade) {
    // The swap leaves the old description's storage in wanted, where the next needsDrawing clears
    // and refills it.
    held[cascade].swap(wanted[cascade]);
    drawn[cascade] = true;
}

void ShadowCascadesDrawn::forget() {
    // Dropping the flags is enough: needsDrawing then answers true whatever held contains.
    drawn.fill(false);
}

}  // namespace render
}  // namespace zelvanor
