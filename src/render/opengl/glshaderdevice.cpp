// The OpenGL objects of shader programs: compiling, linking, finding uniforms, use.
#include <GL/glew.h>

#include <algorithm>

#include "render/opengl/gldevices.h"

namespace zelvanor::render {

unsigned GLShaderDevice::createVertexShader() {
    return glCreateShader(GL_VERTEX_SHADER);
}

unsigned GLShaderDevice::createFragmentShader() {
    return glCreateShader(GL_FRAGMENT_SHADER);
}

// The shaders are only attached here. They may still be uncompiled, but both must compile before
// link runs. The caller keeps all three names and hands them back to deleteProgram.
unsigned GLShaderDevice::createProgram(unsigned vertexShader, unsigned fragmentShader) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    return program;
}

bool GLShaderDevice::compile(unsigned shader, const std::string& source) {
    const char* text = source.c_str();
    // The null length array makes GL read up to the terminating zero. GL copies the text, so
    // source may go away after this call.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status != 0;
}

bool GLShaderDevice::link(unsigned program) {
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status != 0;
}

std::vector<materials::ActiveUniform> GLShaderDevice::activeUniforms(unsigned program) {
    GLint count = 0;
    GLint longestName = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longestName);
    // The reported maximum counts the terminating zero, so the longest name fits. A program
    // without active uniforms reports 0, and the buffer still gets one byte.
    std::vector<char> nameBuffer(static_cast<std::size_t>(std::max(longestName, 1)));
    std::vector<materials::ActiveUniform> found;
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(nameBuffer.size()),
                           &length, &size, &type, nameBuffer.data());
        materials::ActiveUniform uniform;
        uniform.name.assign(nameBuffer.data(), static_cast<std::size_t>(length));
        uniform.type = static_cast<int>(type);
        // The index i is no location, so the location is asked for by name. Built-in uniforms such
        // as gl_ModelViewMatrix yield -1 and stay in the list.
        uniform.location = glGetUniformLocation(program, uniform.name.c_str());
        found.push_back(std::move(uniform));
    }
    return found;
}

void GLShaderDevice::use(unsigned program) {
    glUseProgram(program);
}

int GLShaderDevice::attributeLocation(unsigned program, const std::string& name) {
    return glGetAttribLocation(program, name.c_str());
}

// A program in use is only marked for deletion and lives until another replaces it. The shaders
// likewise go once no program holds them. GL skips names that are 0.
void GLShaderDevice::deleteProgram(unsigned program, unsigned vertexShader,
                                   unsigned fragmentShader) {
    glDeleteProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
}

}  // namespace zelvanor::render
