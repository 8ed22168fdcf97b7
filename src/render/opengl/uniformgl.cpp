// Sending a uniform's values to the program in use.
#include <GL/glew.h>

#include "materials/uniform.h"
#include "render/opengl/gldevices.h"

namespace zelvanor {
namespace materials {

// Uniform types are kept as OpenGL's own numbers: setType() is given what glGetActiveUniform
// reports, and sendUniform() switches on GL names. A constant that differed would send values
// through the wrong call, so it stops the build instead.
static_assert(kUniformInt == GL_INT && kUniformFloat == GL_FLOAT &&
                  kUniformFloatVec2 == GL_FLOAT_VEC2 && kUniformFloatVec3 == GL_FLOAT_VEC3 &&
                  kUniformFloatVec4 == GL_FLOAT_VEC4 && kUniformIntVec2 == GL_INT_VEC2 &&
                  kUniformIntVec3 == GL_INT_VEC3 && kUniformIntVec4 == GL_INT_VEC4 &&
                  kUniformBool == GL_BOOL && kUniformBoolVec2 == GL_BOOL_VEC2 &&
                  kUniformBoolVec3 == GL_BOOL_VEC3 && kUniformBoolVec4 == GL_BOOL_VEC4 &&
                  kUniformFloatMat2 == GL_FLOAT_MAT2 && kUniformFloatMat3 == GL_FLOAT_MAT3 &&
                  kUniformFloatMat4 == GL_FLOAT_MAT4 && kUniformSampler1D == GL_SAMPLER_1D &&
                  kUniformSampler2D == GL_SAMPLER_2D && kUniformSampler3D == GL_SAMPLER_3D &&
                  kUniformSamplerCube == GL_SAMPLER_CUBE &&
                  kUniformSampler2DShadow == GL_SAMPLER_2D_SHADOW,
              "uniform types are OpenGL's");

}  // namespace materials

namespace render {

// Writes to the program in use, which must be the one uniform.location was asked from. OpenGL
// silently ignores location -1, so a uniform without a location does no harm.
void GLShaderDevice::sendUniform(const materials::Uniform& uniform) {
    const int location = uniform.location;
    const float* values = uniform.values;
    // Integers, booleans and texture units are stored as floats too. The cast cuts off the
    // fraction, so 2.9 is sent as 2.
    auto i = [values](int index) { return static_cast<GLint>(values[index]); };
    switch (uniform.type) {
        case GL_FLOAT:
            glUniform1f(location, values[0]);
            break;
        // A sampler's value is the number of its texture unit, which OpenGL accepts only through
        // the integer calls.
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
            // The count 1 means one vector, not one component; of a uniform array just the first
            // element is set.
            glUniform2fv(location, 1, values);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(location, 1, values);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(location, 1, values);
            break;
        case GL_INT_VEC2:
        // OpenGL takes booleans as integers, zero being false and anything else true.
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
            // GL_FALSE means the values lie column by column: for this matrix values[0] and
            // values[1] are the first column.
            glUniformMatrix2fv(location, 1, GL_FALSE, values);
            break;
        case GL_FLOAT_MAT3:
            glUniformMatrix3fv(location, 1, GL_FALSE, values);
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(location, 1, GL_FALSE, values);
            break;
        // Types without a case, among them the 0 of a uniform not yet found in a program, send
        // nothing.
        default:
            break;
    }
}

}  // namespace render
}  // namespace zelvanor
