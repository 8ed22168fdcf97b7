#include "materials/renderstate.h"

#include <GL/glew.h>

#include <sstream>

#include "engine/textreader.h"
#include "materials/textformat.h"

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

std::string colorText(const math::Vec4& color) {
    return formatNumber(color.x) + " " + formatNumber(color.y) + " " + formatNumber(color.z) + " " +
           formatNumber(color.w);
}

bool parseColor(const std::string& text, math::Vec4& color) {
    std::istringstream fields(text);
    math::Vec4 parsed;
    if (!(fields >> parsed.x >> parsed.y >> parsed.z >> parsed.w)) return false;
    color = parsed;
    return true;
}

bool parseFlag(const std::string& text, bool& flag) {
    int value = 0;
    if (!parseInt(text, value)) return false;
    flag = value != 0;
    return true;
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

bool RenderState::operator==(const RenderState& other) const {
    return blend == other.blend && sameColor(blendColor, other.blendColor) &&
           blendEquation == other.blendEquation && blendSource == other.blendSource &&
           blendDest == other.blendDest && fog == other.fog &&
           sameColor(fogColor, other.fogColor) && fogEquation == other.fogEquation &&
           fogDensity == other.fogDensity && fogStart == other.fogStart && fogEnd == other.fogEnd;
}

void RenderState::write(std::ostream& out) const {
    const RenderState defaults;
    out << "STATE\n";
    if (blend != defaults.blend) out << "BLEND = " << (blend ? 1 : 0) << '\n';
    if (!sameColor(blendColor, defaults.blendColor)) {
        out << "BLEND COLOR = " << colorText(blendColor) << '\n';
    }
    if (blendEquation != defaults.blendEquation) {
        out << "BLEND EQUATION = " << blendEquation << '\n';
    }
    if (blendSource != defaults.blendSource) out << "BLEND SOURCE = " << blendSource << '\n';
    if (blendDest != defaults.blendDest) out << "BLEND DEST = " << blendDest << '\n';
    if (fog != defaults.fog) out << "FOG = " << (fog ? 1 : 0) << '\n';
    if (!sameColor(fogColor, defaults.fogColor)) {
        out << "FOG COLOR = " << colorText(fogColor) << '\n';
    }
    if (fogEquation != defaults.fogEquation) out << "FOG EQUATION = " << fogEquation << '\n';
    if (fogDensity != defaults.fogDensity) {
        out << "FOG DENSITY = " << formatNumber(fogDensity) << '\n';
    }
    if (fogStart != defaults.fogStart) out << "FOG START = " << formatNumber(fogStart) << '\n';
    if (fogEnd != defaults.fogEnd) out << "FOG END = " << formatNumber(fogEnd) << '\n';
    out << "END STATE\n";
}

void RenderState::read(TextReader& in) {
    *this = RenderState();
    std::string line;
    while (in.next(line)) {
        if (line == "END STATE") return;
        applyKeyLine(line);
    }
    in.reportTruncation("STATE");
}

void RenderState::applyKeyLine(const std::string& line) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string key = line.substr(0, equals);
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = line.substr(equals + 1);
    if (key == "BLEND") {
        parseFlag(value, blend);
    } else if (key == "BLEND COLOR") {
        parseColor(value, blendColor);
    } else if (key == "BLEND EQUATION") {
        parseInt(value, blendEquation);
    } else if (key == "BLEND SOURCE") {
        parseInt(value, blendSource);
    } else if (key == "BLEND DEST") {
        parseInt(value, blendDest);
    } else if (key == "FOG") {
        parseFlag(value, fog);
    } else if (key == "FOG COLOR") {
        parseColor(value, fogColor);
    } else if (key == "FOG EQUATION") {
        parseInt(value, fogEquation);
    } else if (key == "FOG DENSITY") {
        parseFloat(value, fogDensity);
    } else if (key == "FOG START") {
        parseFloat(value, fogStart);
    } else if (key == "FOG END") {
        parseFloat(value, fogEnd);
    }
}

}  // namespace materials
}  // namespace zelvanor
