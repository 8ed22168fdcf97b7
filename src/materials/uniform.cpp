/*
 * Holds the rules that tie a uniform's OpenGL type to its number of floats, and its one-line text
 * form. setType() derives count from valueCount(), and write() and parse() loop over that count,
 * so the text needs no count of its own. send() hands the uniform to the shader device.
 */
#include "materials/uniform.h"

#include <sstream>

#include "materials/shaderdevice.h"
#include "materials/textformat.h"

namespace zelvanor {
namespace materials {

// No result may exceed kMaxValues (16, reached by a 4x4 matrix), since write() and parse() index
// values up to count.
int Uniform::valueCount(int glType) {
    switch (glType) {
        case kUniformFloat:
        case kUniformInt:
        case kUniformBool:
        case kUniformSampler1D:
        case kUniformSampler2D:
        case kUniformSampler3D:
        case kUniformSamplerCube:
        case kUniformSampler2DShadow:
            return 1;
        case kUniformFloatVec2:
        case kUniformIntVec2:
        case kUniformBoolVec2:
            return 2;
        case kUniformFloatVec3:
        case kUniformIntVec3:
        case kUniformBoolVec3:
            return 3;
        case kUniformFloatVec4:
        case kUniformIntVec4:
        case kUniformBoolVec4:
        case kUniformFloatMat2:
            return 4;
        case kUniformFloatMat3:
            return 9;
        case kUniformFloatMat4:
            return 16;
        default:
            return 0;
    }
}

void Uniform::send() const {
    shaderDevice().sendUniform(*this);
}

void Uniform::setType(int glType) {
    count = valueCount(glType);
    // An unsupported type ends as type 0 with count 0, the mark by which ShaderProgram drops a
    // uniform after linking.
    type = count == 0 ? 0 : glType;
}

void Uniform::write(std::ostream& out) const {
    out << name << ' ' << type << ' ' << auxInt << ' ' << formatNumber(auxFloat1) << ' '
        << formatNumber(auxFloat2);
    for (int k = 0; k < count; ++k) out << ' ' << formatNumber(values[k]);
    out << '\n';
}

bool Uniform::parse(const std::string& line) {
    std::istringstream fields(line);
    // Filled aside so that a line failing halfway leaves this uniform as it was. Type 35665
    // (0x8B51, a vec3) demands three values after the five leading fields; text beyond them is
    // ignored.
    Uniform parsed;
    int textType = 0;
    if (!(fields >> parsed.name >> textType >> parsed.auxInt >> parsed.auxFloat1 >>
          parsed.auxFloat2)) {
        return false;
    }
    parsed.setType(textType);
    for (int k = 0; k < parsed.count; ++k) {
        if (!(fields >> parsed.values[k])) return false;
    }
    *this = parsed;
    return true;
}

}  // namespace materials
}  // namespace zelvanor
