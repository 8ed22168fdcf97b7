#include "materials/uniform.h"

#include <GL/glew.h>

#include <sstream>

#include "materials/textformat.h"

namespace zelvanor {
namespace materials {

int Uniform::valueCount(int glType) {
    switch (glType) {
        case GL_FLOAT:
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_1D:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_3D:
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_2D_SHADOW:
            return 1;
        case GL_FLOAT_VEC2:
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
            return 2;
        case GL_FLOAT_VEC3:
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            return 3;
        case GL_FLOAT_VEC4:
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
        case GL_FLOAT_MAT2:
            return 4;
        case GL_FLOAT_MAT3:
            return 9;
        case GL_FLOAT_MAT4:
            return 16;
        default:
            return 0;
    }
}

void Uniform::setType(int glType) {
    count = valueCount(glType);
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
