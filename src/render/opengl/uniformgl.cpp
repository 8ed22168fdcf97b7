// OpenGL's uniform types, and sending a uniform's values to the program in use.
#include <GL/glew.h>

#include "materials/uniform.h"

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

void Uniform::send() const {
    auto i = [this](int index) { return static_cast<GLint>(values[index]); };
    switch (type) {
        case GL_FLOAT:
            glUniform1f(location, values[0]);
            break;
        case GL_INT:
        case GL_BOOL:
        case GL_SAMPLER_1D:
        case GL_SAMPLER_2D:
        case GL_SAMPLER_3D:
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_2D_SHADOW:
            glUniform1i(location, i(0));
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(location, 1, values);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(location, 1, values);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(location, 1, values);
            break;
        case GL_INT_VEC2:
        case GL_BOOL_VEC2:
            glUniform2i(location, i(0), i(1));
            break;
        case GL_INT_VEC3:
        case GL_BOOL_VEC3:
            glUniform3i(location, i(0), i(1), i(2));
            break;
        case GL_INT_VEC4:
        case GL_BOOL_VEC4:
            glUniform4i(location, i(0), i(1), i(2), i(3));
            break;
        case GL_FLOAT_MAT2:
            glUniformMatrix2fv(location, 1, GL_FALSE, values);
            break;
        case GL_FLOAT_MAT3:
            glUniformMatrix3fv(location, 1, GL_FALSE, values);
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(location, 1, GL_FALSE, values);
            break;
        default:
            break;
    }
}

}  // namespace materials
}  // namespace zelvanor
