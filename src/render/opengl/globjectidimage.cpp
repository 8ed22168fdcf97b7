/*
 * Finds which objects own at least one pixel by drawing each in a flat colour that encodes its
 * index, with depth testing, and reading the image back. findOwners prepares the state once, calls
 * drawObject for each object, and readOwners turns the surviving colours into flags. The position
 * in the objects list links the steps, so it must not change between them. The camera's matrices
 * must be current before the call.
 */
#include "render/opengl/globjectidimage.h"

#include <GL/glew.h>

#include <algorithm>

#include "materials/ctexture.h"
#include "materials/imaterialgroup.h"
#include "materials/material.h"
#include "math/itransform.h"
#include "math/mat4.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"

namespace zelvanor {
namespace render {
namespace {

// Materials of this render order have their holes cut out; the others are drawn solid, even when
// textured.
constexpr int kAlphaTestedOrder = 2;

// Colour from the current colour, alpha from the texture: the flat ID keeps the leaves' holes.
void takeAlphaFromTexture() {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
}

}  // namespace

std::unique_ptr<IObjectIdImage> createObjectIdImage(int width, int height) {
    return std::make_unique<GLObjectIdImage>(width, height);
}

GLObjectIdImage::GLObjectIdImage(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height * 4) {
    // The caller's framebuffer is put back at the end, so that creating the image does not
    // redirect later drawing.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

GLObjectIdImage::~GLObjectIdImage() {
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
}

void GLObjectIdImage::findOwners(scene::IScene& scene,
                                 const std::vector<scene::ISceneObject*>& objects,
                                 std::vector<bool>& owners) {
    // glPushAttrib does not save the framebuffer binding, so it is kept by hand.
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Scissor and write masks also limit glClear, so they are reset before it; otherwise old IDs
    // or depths could survive.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Lighting, fog, blending and dithering would alter the colours, and a changed colour decodes
    // to another object's index.
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_CULL_FACE);
    glDisable(GL_CLIP_PLANE0);
    glEnable(GL_DEPTH_TEST);
    // At equal depth the object drawn first, the one with the lower index, keeps the pixel.
    glDepthFunc(GL_LESS);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    // Objects past the capacity are not drawn and stay false in owners, which still gets one entry
    // per object.
    const std::size_t count = std::min<std::size_t>(objects.size(), kObjectIdCapacity);
    for (std::size_t i = 0; i < count; ++i) drawObject(scene, *objects[i], i);
    owners.assign(objects.size(), false);
    readOwners(owners);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glPopAttrib();
}

void GLObjectIdImage::drawObject(scene::IScene& scene, scene::ISceneObject& object,
                                 std::size_t index) {
    IRenderable* renderable = object.getRenderable();
    if (!renderable) return;
    const std::uint32_t id = objectIdOf(index);
    // The low byte goes to red: ID 0x010203 is sent as red 3, green 2, blue 1.
    glColor4ub(id & 0xff, (id >> 8) & 0xff, (id >> 16) & 0xff, 0xff);
    VertexData* vertices = renderable->getVertexData();
    vertices->bindAll();
    glPushMatrix();
    // Multiplies onto the camera's modelview matrix; the push and pop keep one object's transform
    // from reaching the next.
    if (object.getTransform()) glMultMatrixf(object.getTransform()->getMatrix()->data());
    for (materials::IMaterialGroup* group : renderable->getMaterialGroups(-1)) {
        materials::Material* material = scene.getMaterialById(group->getMaterialId());
        // A group whose material is not found is still drawn, as a solid one; only a disabled
        // material skips it.
        if (material && !material->getEnabled()) continue;
        applyAlphaTest(material);
        VertexData* indexData = group->getIndexData();
        indexData->bindAll();
        // With an index buffer bound, the null pointer means offset 0 in it.
        glDrawElements(GL_TRIANGLES, indexData->getIndexCount(), GL_UNSIGNED_INT,
                       indexData->getIndices().empty() ? nullptr : indexData->getIndices().data());
        indexData->unbind();
    }
    // The last group may have left these on, and the next object must not inherit them.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    vertices->unbind();
}

void GLObjectIdImage::applyAlphaTest(const materials::Material* material) {
    const materials::CTexture* texture = material ? material->getTextures().getUnit(0) : nullptr;
    if (!texture || material->getRenderOrder() != kAlphaTestedOrder) {
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
        return;
    }
    texture->bind();
    glEnable(GL_TEXTURE_2D);
    takeAlphaFromTexture();
    glEnable(GL_ALPHA_TEST);
    // A fragment that fails writes neither colour nor depth, so what lies behind a hole can own
    // the pixel. Alpha equal to the cutoff fails.
    glAlphaFunc(GL_GREATER, material->getAlphaCutoff());
}

void GLObjectIdImage::readOwners(std::vector<bool>& owners) {
    // RGBA rows are multiples of 4 bytes, so the default pack alignment adds no padding: a width
    // of 3 gives 12 bytes.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t p = 0; p < pixels.size(); p += 4) {
        const long index = objectIndexOf(pixels[p], pixels[p + 1], pixels[p + 2]);
        // Skips pixels whose colour stands for no object in the list.
        if (index >= 0 && static_cast<std::size_t>(index) < owners.size()) owners[index] = true;
    }
}

}  // namespace render
}  // namespace zelvanor
