// A shader program's driver objects: compiling, linking, finding uniforms, use.
#include <algorithm>

#include "materials/shaderdevice.h"
#include "materials/shaderprogram.h"

namespace zelvanor {
namespace materials {

// Program 0 means no program is current in OpenGL, which is also what use() selects for an
// unlinked program.
void useNone() {
    shaderDevice().use(0);
}

// A nonzero program stands for all three objects existing, so compileVertex() and
// compileFragment() can both call this and share one set.
void ShaderProgram::createObjects() {
    if (program != 0) return;
    IShaderDevice& device = shaderDevice();
    vertexShader = device.createVertexShader();
    fragmentShader = device.createFragmentShader();
    program = device.createProgram(vertexShader, fragmentShader);
}

// Zeroing program makes a second call do nothing and lets createObjects() build a new set.
void ShaderProgram::deleteObjects() {
    if (program == 0) return;
    shaderDevice().deleteProgram(program, vertexShader, fragmentShader);
    program = vertexShader = fragmentShader = 0;
}

int ShaderProgram::compileVertex() {
    createObjects();
    vertexCompiled = shaderDevice().compile(vertexShader, vertexSource) ? 1 : 0;
    return vertexCompiled;
}

int ShaderProgram::compileFragment() {
    createObjects();
    fragmentCompiled = shaderDevice().compile(fragmentShader, fragmentSource) ? 1 : 0;
    return fragmentCompiled;
}

int ShaderProgram::link() {
    if (!vertexCompiled || !fragmentCompiled) return 0;
    IShaderDevice& device = shaderDevice();
    linked = device.link(program) ? 1 : 0;
    // A program that failed to link reports no uniforms; keeping the list then keeps the values
    // the text gave for the next successful link.
    if (!linked) return 0;
    // The program must be current while discoverUniforms() runs, because the send() calls there go
    // to the program in use. Afterwards program 0 is current, not whatever was in use before the
    // link.
    device.use(program);
    discoverUniforms();
    device.use(0);
    return linked;
}

// Matches the list to the linked program while keeping stored values. Type 0 marks an entry as not
// seen: entries the program reports get their type back, new names are appended with zero values,
// and entries still at 0, being absent or of an unsupported type, are erased before anything is
// sent.
void ShaderProgram::discoverUniforms() {
    for (Uniform& uniform : uniforms) uniform.type = 0;
    for (const ActiveUniform& active : shaderDevice().activeUniforms(program)) {
        Uniform* uniform = findUniform(active.name);
        if (!uniform) {
            uniforms.emplace_back();
            uniform = &uniforms.back();
            uniform->name = active.name;
        }
        uniform->setType(active.type);
        uniform->location = active.location;
    }
    uniforms.erase(std::remove_if(uniforms.begin(), uniforms.end(),
                                  [](const Uniform& uniform) { return uniform.type == 0; }),
                   uniforms.end());
    for (const Uniform& uniform : uniforms) uniform.send();
}

void ShaderProgram::use() {
    if (buildPending) build();
    shaderDevice().use(linked && useShaders ? program : 0);
}

int ShaderProgram::getAttributeLocation(const std::string& name) {
    // Asking for an attribute creates no objects; -1 is also OpenGL's answer for an unknown name.
    if (program == 0) return -1;
    return shaderDevice().attributeLocation(program, name);
}

}  // namespace materials
}  // namespace zelvanor
