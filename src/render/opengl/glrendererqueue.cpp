/*
 * Turns submitted objects into draws, at once or through a queue. In queue mode each group with an
 * enabled material is stored with its transform and the indices chosen for the camera set last.
 * drawQueue then walks runs of one material, applying it once, drawing its entries and undoing it;
 * drawQueueDepth walks the same runs for shadow casters only. Neither empties the queue, so the
 * same objects can serve both until clearQueue. The scene and camera must be set before submit,
 * and the queued groups, transforms and indices must live until the last draw.
 */
#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "geometry/iboundingvolume.h"
#include "materials/ctexture.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "math/itransform.h"
#include "math/mat4.h"
#include "math/mathutil.h"
#include "render/detaillevels.h"
#include "render/framestats.h"
#include "render/irenderable.h"
#include "render/opengl/glrenderer.h"
#include "render/processclock.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"

namespace zelvanor {
namespace render {
namespace {

constexpr int kWaterMaterial = 1;
constexpr int kSeeThroughOrder = 1;
constexpr int kAlphaTestedOrder = 2;
// Degrees of scroll per second of the water texture, applied as radians of texture offset.
constexpr double kWaterDegreesPerSecond = 6.0;

// Alpha-tested materials are the foliage and grilles seen from both sides.
bool drawsBothSides(const materials::Material& material) {
    return material.getRenderOrder() == kAlphaTestedOrder || material.isDoubleSided();
}

const materials::CTexture* firstTexture(const materials::Material* material) {
    return material ? material->getTextures().getUnit(0) : nullptr;
}

// The sky surrounds the town and would shade all of it; see-through things let the sun through.
bool castsShadow(const materials::Material& material) {
    return !material.isUnlit() && material.getRenderOrder() != kSeeThroughOrder;
}

// Returns one past the last item sharing the first one's material and order: for materials A, A, B
// of equal order, 0 gives 2 and 2 gives 3. The first index must lie within the list.
std::size_t runEnd(const std::vector<DrawQueue::Item>& items, std::size_t first) {
    std::size_t end = first + 1;
    while (end < items.size() && items[end].material == items[first].material &&
           items[end].order == items[first].order) {
        ++end;
    }
    return end;
}

void drawGroup(materials::IMaterialGroup* group, IRenderer& renderer) {
    VertexData* indexData = group->getIndexData();
    indexData->bindAll();
    renderer.drawElements(indexData->getIndexCount(), indexData->getIndices());
    indexData->unbind();
}

// How many world units one object unit can stretch to under the transform.
float largestScale(math::ITransform* transform) {
    if (!transform) return 1.0f;
    const float* m = transform->getMatrix()->data();
    float largest = 0.0f;
    // The first three columns are the transformed axes and their lengths the scale along each: a
    // scale of (2, 3, 1) gives 3, rotated or not. The fourth column, the translation, is left out.
    for (int column = 0; column < 3; ++column) {
        const float* c = m + 4 * column;
        largest = std::max(largest, std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    }
    return largest;
}

}  // namespace

void GLRenderer::clearQueue() {
    queue.clear();
}

materials::Material* GLRenderer::materialOf(int materialId) {
    return scene ? scene->getMaterialById(materialId) : nullptr;
}

// An object without a renderable is skipped and not counted. The attribute mask matters only to
// immediate drawing; queued entries bind all attributes.
void GLRenderer::submit(scene::ISceneObject* object, int attributeMask) {
    if (!object->getRenderable()) return;
    ++frameStats().objectsSubmitted;
    if (queueMode) {
        queueObject(object);
    } else {
        drawImmediately(object, attributeMask);
    }
}

void GLRenderer::queueObject(scene::ISceneObject* object) {
    for (materials::IMaterialGroup* group : object->getRenderable()->getMaterialGroups(-1)) {
        materials::Material* material = materialOf(group->getMaterialId());
        // Groups whose material is unknown or disabled stay out of the queue, so the drawing loops
        // can use an item's material without a null check.
        if (material && material->getEnabled()) {
            // The indices are settled here, but the transform's matrix is read only when the entry
            // is drawn, so a change in between shows.
            queue.add(material,
                      DrawQueue::Entry{group, object->getTransform(), indicesFor(group, object)});
        }
    }
}

// Falls back to the group's own index data when detail levels are off, the group has none, the
// object has no box or the view picks none.
VertexData* GLRenderer::indicesFor(materials::IMaterialGroup* group, scene::ISceneObject* object) {
    const DetailLevels* levels = detailLevels ? group->getDetailLevels() : nullptr;
    geometry::IBoundingVolume* box = levels ? object->getBoundingVolume() : nullptr;
    VertexData* chosen = nullptr;
    if (box) {
        chosen = detailView.choose(*levels, *box->getMin(), *box->getMax(),
                                   largestScale(object->getTransform()));
    }
    return chosen ? chosen : group->getIndexData();
}

// Applies no material and does not ask whether one is enabled: the groups are drawn with the
// colour, texture and lighting state the caller left.
void GLRenderer::drawImmediately(scene::ISceneObject* object, int attributeMask) {
    IRenderable* renderable = object->getRenderable();
    VertexData* vertices = renderable->getVertexData();
    if (attributeMask != 0) {
        vertices->bind(attributeMask);
    } else {
        vertices->bindAll();
    }
    glPushMatrix();
    if (object->getTransform()) multMatrix(object->getTransform());
    for (materials::IMaterialGroup* group : renderable->getMaterialGroups(-1)) {
        materials::Material* material = materialOf(group->getMaterialId());
        if (shaderProgram && material) {
            shaderProgram->setUniform("materialId", static_cast<float>(material->getMaterialId()));
        }
        drawGroup(group, *this);
    }
    glPopMatrix();
    vertices->unbind();
}

void GLRenderer::drawQueue() {
    const std::vector<DrawQueue::Item>& items = queue.inDrawOrder();
    const materials::CTexture* kept = nullptr;
    for (std::size_t i = 0; i < items.size();) {
        const materials::Material& material = *items[i].material;
        const std::size_t end = runEnd(items, i);
        applyMaterial(material, kept);
        if (receiving) tellReceiver(material);
        if (shaderProgram) {
            shaderProgram->setUniform("materialId", static_cast<float>(material.getMaterialId()));
        }
        for (; i < end; ++i) drawEntry(items[i].entry);
        // Looking one run ahead saves binds on the simple path: if A and B share texture T and C
        // uses U, T is bound for A, kept for B and unbound after B. The last run has no next
        // material, so its texture is unbound too.
        kept = undoMaterial(material, end < items.size() ? items[end].material : nullptr);
    }
}

void GLRenderer::tellReceiver(const materials::Material& material) {
    const materials::CTexture* texture = firstTexture(&material);
    const bool lit = !material.isUnlit();
    // As on the fixed pipeline: the sky takes no haze.
    const ShadowProgram::Fog used = !lit && haze ? ShadowProgram::kNoFog : fog;
    // A texture that is not loaded counts as none, so the untextured state is asked for.
    receiver->setMaterial(texture && texture->isLoaded(), lit, used);
}

void GLRenderer::drawQueueDepth() {
    const std::vector<DrawQueue::Item>& items = queue.inDrawOrder();
    for (std::size_t i = 0; i < items.size();) {
        const std::size_t end = runEnd(items, i);
        if (castsShadow(*items[i].material)) drawCasters(items, i, end);
        i = end;
    }
}

void GLRenderer::drawCasters(const std::vector<DrawQueue::Item>& items, std::size_t first,
                             std::size_t end) {
    const materials::Material& material = *items[first].material;
    // Leaves and grilles cast the shape their texture cuts out of them.
    const materials::CTexture* cutOut =
        material.getRenderOrder() == kAlphaTestedOrder ? firstTexture(&material) : nullptr;
    if (cutOut) {
        glActiveTexture(GL_TEXTURE0);
        cutOut->bind();
        // Replace mode takes the alpha from the texture alone, so material colour cannot shift
        // which texels pass the cutoff.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, material.getAlphaCutoff());
    }
    if (drawsBothSides(material)) glDisable(GL_CULL_FACE);
    for (std::size_t i = first; i < end; ++i) drawEntry(items[i].entry);
    // Culling counts as on between runs: it is switched on again whatever it was before.
    if (drawsBothSides(material)) glEnable(GL_CULL_FACE);
    if (cutOut) {
        glDisable(GL_ALPHA_TEST);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        cutOut->unbind();
    }
}

// Modelview must be the current matrix mode and hold the view. Push and pop keep one entry's
// transform from reaching the next.
void GLRenderer::drawEntry(const DrawQueue::Entry& entry) {
    glPushMatrix();
    if (entry.transform) multMatrix(entry.transform);
    VertexData* vertices = entry.group->getParent()->getVertexData();
    vertices->bindAll();
    entry.indices->bindAll();
    drawElements(entry.indices->getIndexCount(), entry.indices->getIndices());
    vertices->unbind();
    entry.indices->unbind();
    glPopMatrix();
}

void GLRenderer::applyMaterial(const materials::Material& material,
                               const materials::CTexture* kept) {
    ++frameStats().materialsApplied;
    // `kept` has no say on the full path: undoMaterial returns null there, so no binding is
    // carried between runs.
    if (!simpleMaterials) {
        material.applyFull();
        frameStats().textureBinds += material.getTextures().countUnits();
        currentState.applyDifferences(material.getState());
        return;
    }
    material.getColor().apply();
    const materials::CTexture* texture = firstTexture(&material);
    if (texture && texture != kept) {
        glActiveTexture(GL_TEXTURE0);
        texture->bind();
        ++frameStats().textureBinds;
    }
    applySimpleSpecialCases(material);
}

const materials::CTexture* GLRenderer::undoMaterial(const materials::Material& material,
                                                    const materials::Material* next) {
    if (!simpleMaterials) {
        material.undoFull();
        return nullptr;
    }
    materials::MaterialColor::restoreDefaults();
    undoSimpleSpecialCases(material);
    const materials::CTexture* texture = firstTexture(&material);
    // What is returned is the texture still bound on unit 0: null, or one the next material shares
    // and need not bind again.
    if (!texture || texture == firstTexture(next)) return texture;
    glActiveTexture(GL_TEXTURE0);
    texture->unbind();
    return nullptr;
}

void GLRenderer::applySimpleSpecialCases(const materials::Material& material) {
    if (material.isUnlit()) {
        glDisable(GL_LIGHTING);
        // The sky is the far distance itself; its texture fades into the haze on its own.
        if (haze) glDisable(GL_FOG);
    }
    if (material.getMaterialId() == kWaterMaterial) {
        glActiveTexture(GL_TEXTURE0);
        glMatrixMode(GL_TEXTURE);
        // Absolute, not accumulated: the offset follows the clock.
        double offset =
            processMilliseconds() * kWaterDegreesPerSecond / 1000.0 * math::kDegreesToRadians;
        // 6 degrees are about 0.105 radians, so the texture shifts by 0.105 of its width and
        // height each second and repeats after about 9.5 seconds. This needs an identity texture
        // matrix to start from, which undoSimpleSpecialCases restores.
        glTranslatef(static_cast<float>(offset), static_cast<float>(offset), 0.0f);
        // drawEntry pushes and multiplies on the current stack, so modelview has to be current
        // again before the draws.
        glMatrixMode(GL_MODELVIEW);
    }
    if (material.getRenderOrder() == kAlphaTestedOrder) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, material.getAlphaCutoff());
    }
    if (drawsBothSides(material)) glDisable(GL_CULL_FACE);
}

// Mirrors applySimpleSpecialCases test for test: a case added there needs its undoing here, or it
// leaks into the following materials. The haze flag must not change between the two calls, or the
// fog is left in the wrong state.
void GLRenderer::undoSimpleSpecialCases(const materials::Material& material) {
    if (material.isUnlit()) {
        glEnable(GL_LIGHTING);
        if (haze) glEnable(GL_FOG);
    }
    if (material.getMaterialId() == kWaterMaterial) {
        glActiveTexture(GL_TEXTURE0);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    }
    if (material.getRenderOrder() == kAlphaTestedOrder) glDisable(GL_ALPHA_TEST);
    if (drawsBothSides(material)) glEnable(GL_CULL_FACE);
}

}  // namespace render
}  // namespace zelvanor
