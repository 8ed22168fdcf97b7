// Sending materials' blend and fog settings to OpenGL, and reading them back.
#include <GL/glew.h>

#include "render/opengl/gldevices.h"

namespace zelvanor {
namespace render {
namespace {

// Compares exactly, without a tolerance, so even the smallest change of a component counts as a
// different colour.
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

void sendBlendColor(const math::Vec4& color) {
    glBlendColor(color.x, color.y, color.z, color.w);
}

// Only for names that answer with at most four values, as the fog and blend colours do; a longer
// answer, such as a matrix, would run past the array.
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

// Asks OpenGL itself instead of a stored copy, so the result includes changes made by other code.
// That makes it a fitting current argument for sendStateChanges(), at the price of queries that
// may wait for the driver.
materials::RenderState GLMaterialDevice::readState() {
    materials::RenderState state;
    state.fog = glIsEnabled(GL_FOG) == GL_TRUE;
    state.fogColor = getColor(GL_FOG_COLOR);
    state.fogEquation = getInt(GL_FOG_MODE);
    state.fogDensity = getFloat(GL_FOG_DENSITY);
    state.fogStart = getFloat(GL_FOG_START);
    state.fogEnd = getFloat(GL_FOG_END);
    state.blend = glIsEnabled(GL_BLEND) == GL_TRUE;
    state.blendColor = getColor(GL_BLEND_COLOR);
    state.blendEquation = getInt(GL_BLEND_EQUATION);
    state.blendSource = getInt(GL_BLEND_SRC);
    state.blendDest = getInt(GL_BLEND_DST);
    return state;
}

// Sends each setting whatever OpenGL holds now, so it needs no knowledge of the earlier state. Fog
// and blend values go out even when their switch is off; afterwards state describes OpenGL
// completely and can serve as current in sendStateChanges().
void GLMaterialDevice::sendState(const materials::RenderState& state) {
    setEnabled(GL_FOG, state.fog);
    sendFogColor(state.fogColor);
    glFogi(GL_FOG_MODE, state.fogEquation);
    glFogf(GL_FOG_DENSITY, state.fogDensity);
    glFogf(GL_FOG_START, state.fogStart);
    glFogf(GL_FOG_END, state.fogEnd);
    setEnabled(GL_BLEND, state.blend);
    sendBlendColor(state.blendColor);
    glBlendEquation(static_cast<GLenum>(state.blendEquation));
    glBlendFunc(static_cast<GLenum>(state.blendSource), static_cast<GLenum>(state.blendDest));
}

// Sends just the settings that differ. current must be what OpenGL really holds: if it wrongly
// equals wanted in some field, that setting is skipped and the old value stays in force. If the
// two differ only in fogEnd, say 50 against 80, a single glFogf call is made.
void GLMaterialDevice::sendStateChanges(const materials::RenderState& current,
                                        const materials::RenderState& wanted) {
    // The switch is compared apart from the values, so fog values that change while fog is off are
    // still sent and are right when it comes on.
    if (current.fog != wanted.fog) setEnabled(GL_FOG, wanted.fog);
    if (!sameColor(current.fogColor, wanted.fogColor)) sendFogColor(wanted.fogColor);
    if (current.fogEquation != wanted.fogEquation) glFogi(GL_FOG_MODE, wanted.fogEquation);
    if (current.fogDensity != wanted.fogDensity) glFogf(GL_FOG_DENSITY, wanted.fogDensity);
    if (current.fogStart != wanted.fogStart) glFogf(GL_FOG_START, wanted.fogStart);
    if (current.fogEnd != wanted.fogEnd) glFogf(GL_FOG_END, wanted.fogEnd);
    if (current.blend != wanted.blend) setEnabled(GL_BLEND, wanted.blend);
    if (!sameColor(current.blendColor, wanted.blendColor)) sendBlendColor(wanted.blendColor);
    if (current.blendEquation != wanted.blendEquation) {
        glBlendEquation(static_cast<GLenum>(wanted.blendEquation));
    }
    // OpenGL takes both factors in one call, so a change in either sends the pair.
    if (current.blendSource != wanted.blendSource || current.blendDest != wanted.blendDest) {
        glBlendFunc(static_cast<GLenum>(wanted.blendSource), static_cast<GLenum>(wanted.blendDest));
    }
}

}  // namespace render
}  // namespace zelvanor
