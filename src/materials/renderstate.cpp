/*
 * Holds blend and fog settings, exchanges them with OpenGL through the material device and stores
 * them as a STATE section. write leaves out values equal to the defaults and read starts from
 * those same defaults, so the two depend on each other. applyDifferences treats the record as a
 * copy of what OpenGL has and keeps it up to date.
 */
#include "materials/renderstate.h"

#include <sstream>

#include "engine/scanint.h"
#include "engine/textreader.h"
#include "materials/materialdevice.h"
#include "materials/textformat.h"

namespace zelvanor {
namespace materials {
namespace {

// Exact on purpose of storage: write leaves a colour out only if all four components equal the
// default.
bool sameColor(const math::Vec4& a, const math::Vec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

std::string colorText(const math::Vec4& color) {
    return formatNumber(color.x) + " " + formatNumber(color.y) + " " + formatNumber(color.z) + " " +
           formatNumber(color.w);
}

// Parses into a temporary, so a line with too few numbers, such as "0.5 0.5 0.5", returns false
// and leaves the colour untouched.
bool parseColor(const std::string& text, math::Vec4& color) {
    std::istringstream fields(text);
    math::Vec4 parsed;
    if (!(fields >> parsed.x >> parsed.y >> parsed.z >> parsed.w)) return false;
    color = parsed;
    return true;
}

// Any non-zero number counts as true, so "2" turns the flag on; unreadable text leaves it as it
// was.
bool parseFlag(const std::string& text, bool& flag) {
    int value = 0;
    if (!scanInt(text, value)) return false;
    flag = value != 0;
    return true;
}

}  // namespace

void RenderState::captureCurrent() {
    *this = materialDevice().readState();
}

void RenderState::applyAll() const {
    materialDevice().sendState(*this);
}

void RenderState::applyDifferences(const RenderState& wanted) {
    // The changes must be sent before the assignment below: once this record equals wanted, no
    // difference is left to send.
    materialDevice().sendStateChanges(*this, wanted);
    *this = wanted;
}

bool RenderState::operator==(const RenderState& other) const {
    return blend == other.blend && sameColor(blendColor, other.blendColor) &&
           blendEquation == other.blendEquation && blendSource == other.blendSource &&
           blendDest == other.blendDest && fog == other.fog &&
           sameColor(fogColor, other.fogColor) && fogEquation == other.fogEquation &&
           fogDensity == other.fogDensity && fogStart == other.fogStart && fogEnd == other.fogEnd;
}

void RenderState::write(std::ostream& out) const {
    // Changing a default in the class changes the meaning of files already written. A blendSource
    // of 1 is not written, for example, and a reader with another default would restore that one
    // instead.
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

// Splits at the first '=', so "BLEND COLOR = 0 0 0 1" gives the key "BLEND COLOR" once trimmed and
// the value " 0 0 0 1" with its leading space. Lines without '=' and unknown keys are ignored, and
// a key that appears twice is applied twice, in file order.
void RenderState::applyKeyLine(const std::string& line) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string key = line.substr(0, equals);
    // For a key of blanks only, find_last_not_of gives npos, which wraps to 0 when 1 is added, so
    // the whole key is erased.
    key.erase(key.find_last_not_of(" \t") + 1);
    std::string value = line.substr(equals + 1);
    if (key == "BLEND") {
        parseFlag(value, blend);
    } else if (key == "BLEND COLOR") {
        parseColor(value, blendColor);
    } else if (key == "BLEND EQUATION") {
        scanInt(value, blendEquation);
    } else if (key == "BLEND SOURCE") {
        scanInt(value, blendSource);
    } else if (key == "BLEND DEST") {
        scanInt(value, blendDest);
    } else if (key == "FOG") {
        parseFlag(value, fog);
    } else if (key == "FOG COLOR") {
        parseColor(value, fogColor);
    } else if (key == "FOG EQUATION") {
        scanInt(value, fogEquation);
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
