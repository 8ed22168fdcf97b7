#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "materials/uniform.h"

namespace zelvanor {
class TextReader;

namespace materials {

// A GLSL vertex and fragment shader pair linked into one program, with the uniforms whose values
// come from a material's text or are set by name at run time.
//
// The OpenGL objects are created on first need (compiling, linking, use), not at construction, so
// that materials can be built and read where no OpenGL context exists. For the same reason a
// SHADERS section that asks for its program only marks it to be built; the build happens at the
// first use() or build().
class ShaderProgram {
public:
    ShaderProgram() = default;
    // A copy carries the description (files, sources, uniforms, flags) but gets OpenGL objects of
    // its own; a copy of a program in use is rebuilt at its first use.
    ShaderProgram(const ShaderProgram& other);
    ShaderProgram& operator=(const ShaderProgram& other);
    ~ShaderProgram();

    // Loads the file's text unless fileName is the file already loaded. 0 when the file is
    // missing or empty (the previous file stays).
    int setVertexShaderFile(const std::string& fileName);
    int setFragmentShaderFile(const std::string& fileName);

    // Compile status (0/1).
    int compileVertex();
    int compileFragment();
    // Link status (0/1); 0 without linking when a shader is not compiled.
    int link();
    // Compiles both shaders and links.
    int build();

    // Makes the program current when it is linked and meant to be used, else program 0.
    void use();
    int getAttributeLocation(const std::string& name);

    // Stores the value(s) of the named uniform and sends them to the program in use; a name not
    // in the list changes nothing.
    void setUniform(const std::string& name, float value);
    void setUniform(const std::string& name, const float* values);

    void write(std::ostream& out, const std::string& directory) const;
    // Reads the section after its "SHADERS" line, up to and including "END SHADERS".
    void read(TextReader& in, const std::string& directory);

    const std::string& getVertexFile() const { return vertexFile; }
    const std::string& getFragmentFile() const { return fragmentFile; }
    const std::string& getVertexSource() const { return vertexSource; }
    const std::string& getFragmentSource() const { return fragmentSource; }
    int isVertexCompiled() const { return vertexCompiled; }
    int isFragmentCompiled() const { return fragmentCompiled; }
    int isLinked() const { return linked; }
    int getUseShaders() const { return useShaders; }
    void setUseShaders(int value) { useShaders = value ? 1 : 0; }
    bool isBuildPending() const { return buildPending; }
    // 0 until the OpenGL objects exist.
    unsigned getProgram() const { return program; }
    const std::vector<Uniform>& getUniforms() const { return uniforms; }
    void addUniform(const Uniform& uniform) { uniforms.push_back(uniform); }
    Uniform* findUniform(const std::string& name);

private:
    void copyDescription(const ShaderProgram& other);
    void createObjects();
    void deleteObjects();
    void discoverUniforms();
    void readUniforms(TextReader& in);
    void applyKeyLine(const std::string& line, const std::string& directory);
    bool hasWritableUniforms() const;

    std::string vertexFile;
    std::string fragmentFile;
    std::string vertexSource;
    std::string fragmentSource;
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;
    unsigned program = 0;
    std::vector<Uniform> uniforms;
    int vertexCompiled = 0;
    int fragmentCompiled = 0;
    int linked = 0;
    int useShaders = 0;
    bool buildPending = false;
};

// Switches shader programs off (program 0).
void useNone();

// The whole text of a shader file with line ends as "\n"; empty when missing or empty.
std::string readShaderFile(const std::string& fileName);

}  // namespace materials
}  // namespace zelvanor
