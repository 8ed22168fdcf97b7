// Sending a material's blend and fog settings to OpenGL, and reading them back.
#include <GL/glew.h>

#include "materials/renderstate.h"

namespace zelvanor {
namespace materials {
namespace {

bool sameColor(const math::Vec4& a, const math::Vec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

void setEnabled(GLenum capability, bool on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

void sendFogColor(const math::Vec4& color) {
    const float values[4] = {color.x, color.y, color.z, color.w};
    glFogfv(GL_FOG_COLOR, values);
}

math::Vec4 getColor(GLenum name) {
    float values[4] = {};
    glGetFloatv(name, values);
    return math::Vec4(values[0], values[1], values[2], values[3]);
}

int getInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

float getFloat(GLenum name) {
    GLfloat value = 0;
    glGetFloatv(name, &value);
    return value;
}

}  // namespace

void RenderState::captureCurrent() {
    fog = glIsEnabled(GL_FOG) == GL_TRUE;
    fogColor = getColor(GL_FOG_COLOR);
    fogEquation = getInt(GL_FOG_MODE);
    fogDensity = getFloat(GL_FOG_DENSITY);
    fogStart = getFloat(GL_FOG_START);
    fogEnd = getFloat(GL_FOG_END);
    blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    blendColor = getColor(GL_BLEND_COLOR);
    blendEquation = getInt(GL_BLEND_EQUATION);
    blendSource = getInt(GL_BLEND_SRC);
    blendDest = getInt(GL_BLEND_DST);
}

void RenderState::applyAll() const {
    setEnabled(GL_FOG, fog);
    sendFogColor(fogColor);
    glFogi(GL_FOG_MODE, fogEquation);
    glFogf(GL_FOG_DENSITY, fogDensity);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);
    setEnabled(GL_BLEND, blend);
    glBlendColor(blendColor.x, blendColor.y, blendColor.z, blendColor.w);
    glBlendEquation(static_cast<GLenum>(blendEquation));
    glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDest));
}

void RenderState::applyDifferences(const RenderState& wanted) {
    if (fog != wanted.fog) setEnabled(GL_FOG, fog = wanted.fog);
    if (!sameColor(fogColor, wanted.fogColor)) sendFogColor(fogColor = wanted.fogColor);
    if (fogEquation != wanted.fogEquation) glFogi(GL_FOG_MODE, fogEquation = wanted.fogEquation);
    if (fogDensity != wanted.fogDensity) glFogf(GL_FOG_DENSITY, fogDensity = wanted.fogDensity);
    if (fogStart != wanted.fogStart) glFogf(GL_FOG_START, fogStart = wanted.fogStart);
    if (fogEnd != wanted.fogEnd) glFogf(GL_FOG_END, fogEnd = wanted.fogEnd);
    if (blend != wanted.blend) setEnabled(GL_BLEND, blend = wanted.blend);
    if (!sameColor(blendColor, wanted.blendColor)) {
        blendColor = wanted.blendColor;
        glBlendColor(blendColor.x, blendColor.y, blendColor.z, blendColor.w);
    }
    if (blendEquation != wanted.blendEquation) {
        glBlendEquation(static_cast<GLenum>(blendEquation = wanted.blendEquation));
    }
    if (blendSource != wanted.blendSource || blendDest != wanted.blendDest) {
        blendSource = wanted.blendSource;
        blendDest = wanted.blendDest;
        glBlendFunc(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDest));
    }
}

}  // namespace materials
}  // namespace zelvanor
