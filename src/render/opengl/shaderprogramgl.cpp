// The OpenGL objects of a shader program: compiling, linking, finding uniforms, use.
#include <GL/glew.h>

#include <algorithm>

#include "materials/shaderprogram.h"

namespace zelvanor {
namespace materials {
namespace {

// The null length tells OpenGL that the text ends at its zero byte. OpenGL copies the text, so
// source need not outlive the call.
int compileShader(unsigned shader, const std::string& source) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status ? 1 : 0;
}

}  // namespace

void useNone() {
    glUseProgram(0);
}

// A nonzero program stands for all three objects, so repeated calls do nothing. The shaders can be
// attached before they have any source, as only linking looks at their compiled form.
void ShaderProgram::createObjects() {
    if (program != 0) return;
    vertexShader = glCreateShader(GL_VERTEX_SHADER);
    fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
}

// Deleting the program detaches its shaders, which can then be freed too. The zeros let
// createObjects() start afresh.
void ShaderProgram::deleteObjects() {
    if (program == 0) return;
    glDeleteProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    program = vertexShader = fragmentShader = 0;
}

int ShaderProgram::compileVertex() {
    createObjects();
    vertexCompiled = compileShader(vertexShader, vertexSource);
    return vertexCompiled;
}

int ShaderProgram::compileFragment() {
    createObjects();
    fragmentCompiled = compileShader(fragmentShader, fragmentSource);
    return fragmentCompiled;
}

// Returns 0 with linked untouched if either shader is not compiled, so the result of an earlier
// link stands.
int ShaderProgram::link() {
    if (!vertexCompiled || !fragmentCompiled) return 0;
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    linked = status ? 1 : 0;
    // A program that failed to link reports no uniforms; keeping the list then keeps the values
    // the text gave for the next successful link.
    if (!linked) return 0;
    // glUniform calls act on the program in use, so it must be current while discoverUniforms()
    // sends the values. Afterwards no program is in use, and callers need use() before drawing
    // with this one.
    glUseProgram(program);
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &activeUniformCount);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &uniformNameLength);
    discoverUniforms();
    glUseProgram(0);
    return linked;
}

// Matches the list to the linked program by name. If the list holds a and b and the program
// reports b and c, b keeps its entry, c is added and a is removed, its type having stayed 0.
void ShaderProgram::discoverUniforms() {
    for (Uniform& uniform : uniforms) uniform.type = 0;
    // A program without uniforms reports length 0; the buffer still gets one byte.
    std::vector<char> nameBuffer(static_cast<std::size_t>(std::max(uniformNameLength, 1)));
    for (int i = 0; i < activeUniformCount; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(nameBuffer.size()),
                           &length, &size, &type, nameBuffer.data());
        std::string name(nameBuffer.data(), static_cast<std::size_t>(length));
        Uniform* uniform = findUniform(name);
        if (!uniform) {
            uniforms.emplace_back();
            uniform = &uniforms.back();
            uniform->name = name;
        }
        uniform->setType(static_cast<int>(type));
        // Linking may move uniforms, so the location is asked for again each time.
        uniform->location = glGetUniformLocation(program, name.c_str());
    }
    uniforms.erase(std::remove_if(uniforms.begin(), uniforms.end(),
                                  [](const Uniform& uniform) { return uniform.type == 0; }),
                   uniforms.end());
    // Linking resets uniforms in the program, so the kept values have to be sent again.
    for (const Uniform& uniform : uniforms) uniform.send();
}

// A pending build is done here, on first use. Without a linked program, or with shaders switched
// off, 0 selects the fixed pipeline.
void ShaderProgram::use() {
    if (buildPending) build();
    glUseProgram(linked && useShaders ? program : 0);
}

int ShaderProgram::getAttributeLocation(const std::string& name) {
    if (program == 0) return -1;
    return glGetAttribLocation(program, name.c_str());
}

}  // namespace materials
}  // namespace zelvanor
