// Materials' colours and textures sent to OpenGL.
#include <GL/glew.h>

#include "materials/ctexture.h"
#include "materials/materialcolor.h"
#include "render/opengl/gldevices.h"

namespace zelvanor::render {
namespace {

// Sets both sides of a face; w travels as alpha.
void sendColorOf(GLenum name, const math::Vec4& color) {
    const float values[4] = {color.x, color.y, color.z, color.w};
    glMaterialfv(GL_FRONT_AND_BACK, name, values);
}

}  // namespace

// The diffuse colour goes as GL_AMBIENT_AND_DIFFUSE after the ambient one, so it is what
// OpenGL ends up with for both.
void GLMaterialDevice::sendColor(const materials::MaterialColor& color) {
    sendColorOf(GL_AMBIENT, color.getAmbient());
    sendColorOf(GL_AMBIENT_AND_DIFFUSE, color.getDiffuse());
    sendColorOf(GL_SPECULAR, color.getSpecular());
    sendColorOf(GL_EMISSION, color.getEmission());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, color.getShininess());
}

// These are OpenGL's own initial material values. Ambient and diffuse differ here, so they are
// sent separately: GL_AMBIENT_AND_DIFFUSE would replace the ambient 0.2 with 0.8.
void GLMaterialDevice::sendDefaultColor() {
    sendColorOf(GL_AMBIENT, math::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    sendColorOf(GL_DIFFUSE, math::Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    sendColorOf(GL_SPECULAR, math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    sendColorOf(GL_EMISSION, math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
}

// The unit is chosen first because CTexture::bind, and the upload it may do, act on the active
// unit: unit 2 selects GL_TEXTURE2. That unit stays active afterwards.
void GLMaterialDevice::bindTexture(int unit, const materials::CTexture& texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    texture.bind();
}

// Must name the unit the texture was bound on, or that unit keeps its texture enabled.
void GLMaterialDevice::unbindTexture(int unit, const materials::CTexture& texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    texture.unbind();
}

void GLMaterialDevice::deleteTexture(unsigned name) {
    glDeleteTextures(1, &name);
}

}  // namespace zelvanor::render
