#include "materials/shaderprogram.h"

#include <GL/glew.h>

#include <algorithm>

#include "engine/logger.h"
#include "engine/textreader.h"
#include "engine/wholefile.h"
#include "materials/textformat.h"

namespace zelvanor {
namespace materials {
namespace {

int compileShader(unsigned shader, const std::string& source) {
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status ? 1 : 0;
}

int loadShaderFile(const std::string& fileName, std::string& currentFile, std::string& source,
                   int& compiled) {
    if (!currentFile.empty() && currentFile == fileName) return 1;
    compiled = 0;
    source = readShaderFile(fileName);
    if (source.empty()) return 0;
    currentFile = fileName;
    return 1;
}

}  // namespace

std::string readShaderFile(const std::string& fileName) {
    std::string raw;
    if (!readWholeFile(fileName, raw)) return std::string();
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += raw[i];
    }
    return text;
}

void useNone() {
    glUseProgram(0);
}

ShaderProgram::ShaderProgram(const ShaderProgram& other) {
    copyDescription(other);
}

ShaderProgram& ShaderProgram::operator=(const ShaderProgram& other) {
    if (this != &other) {
        deleteObjects();
        copyDescription(other);
    }
    return *this;
}

ShaderProgram::~ShaderProgram() {
    deleteObjects();
}

void ShaderProgram::copyDescription(const ShaderProgram& other) {
    vertexFile = other.vertexFile;
    fragmentFile = other.fragmentFile;
    vertexSource = other.vertexSource;
    fragmentSource = other.fragmentSource;
    uniforms = other.uniforms;
    useShaders = other.useShaders;
    activeUniformCount = 0;
    uniformNameLength = 0;
    vertexCompiled = fragmentCompiled = linked = 0;
    buildPending = useShaders && (other.linked || other.buildPending);
}

void ShaderProgram::createObjects() {
    if (program != 0) return;
    vertexShader = glCreateShader(GL_VERTEX_SHADER);
    fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
}

void ShaderProgram::deleteObjects() {
    if (program == 0) return;
    glDeleteProgram(program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    program = vertexShader = fragmentShader = 0;
}

int ShaderProgram::setVertexShaderFile(const std::string& fileName) {
    return loadShaderFile(fileName, vertexFile, vertexSource, vertexCompiled);
}

int ShaderProgram::setFragmentShaderFile(const std::string& fileName) {
    return loadShaderFile(fileName, fragmentFile, fragmentSource, fragmentCompiled);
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

int ShaderProgram::link() {
    if (!vertexCompiled || !fragmentCompiled) return 0;
    glLinkProgram(program);
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    linked = status ? 1 : 0;
    // A program that failed to link reports no uniforms; keeping the list then keeps the values
    // the text gave for the next successful link.
    if (!linked) return 0;
    glUseProgram(program);
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &activeUniformCount);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &uniformNameLength);
    discoverUniforms();
    glUseProgram(0);
    return linked;
}

int ShaderProgram::build() {
    buildPending = false;
    compileVertex();
    compileFragment();
    return link();
}

void ShaderProgram::discoverUniforms() {
    for (Uniform& uniform : uniforms) uniform.type = 0;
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
        uniform->location = glGetUniformLocation(program, name.c_str());
    }
    uniforms.erase(std::remove_if(uniforms.begin(), uniforms.end(),
                                  [](const Uniform& uniform) { return uniform.type == 0; }),
                   uniforms.end());
    for (const Uniform& uniform : uniforms) uniform.send();
}

void ShaderProgram::use() {
    if (buildPending) build();
    glUseProgram(linked && useShaders ? program : 0);
}

int ShaderProgram::getAttributeLocation(const std::string& name) {
    if (program == 0) return -1;
    return glGetAttribLocation(program, name.c_str());
}

Uniform* ShaderProgram::findUniform(const std::string& name) {
    for (Uniform& uniform : uniforms) {
        if (uniform.name == name) return &uniform;
    }
    return nullptr;
}

void ShaderProgram::setUniform(const std::string& name, float value) {
    Uniform* uniform = findUniform(name);
    if (!uniform) return;
    uniform->values[0] = value;
    if (linked) uniform->send();
}

void ShaderProgram::setUniform(const std::string& name, const float* values) {
    Uniform* uniform = findUniform(name);
    if (!uniform) return;
    std::copy(values, values + uniform->count, uniform->values);
    if (linked) uniform->send();
}

bool ShaderProgram::hasWritableUniforms() const {
    return std::any_of(uniforms.begin(), uniforms.end(),
                       [](const Uniform& uniform) { return uniform.name.rfind("gl_", 0) != 0; });
}

void ShaderProgram::write(std::ostream& out, const std::string& directory) const {
    if (vertexFile.empty() && fragmentFile.empty()) return;
    out << "SHADERS\n";
    if (!vertexFile.empty()) out << "VERTEX SHADER=" << relativeName(directory, vertexFile) << '\n';
    if (!fragmentFile.empty()) {
        out << "FRAGMENT SHADER=" << relativeName(directory, fragmentFile) << '\n';
    }
    out << "USE SHADERS=" << useShaders << '\n';
    if (hasWritableUniforms()) {
        out << "BEGIN UNIFORMS\n";
        for (const Uniform& uniform : uniforms) {
            if (uniform.name.rfind("gl_", 0) != 0) uniform.write(out);
        }
        out << "END UNIFORMS\n";
    }
    out << "END SHADERS\n";
}

void ShaderProgram::read(TextReader& in, const std::string& directory) {
    std::string line;
    while (in.next(line)) {
        if (line == "END SHADERS") {
            if (useShaders) buildPending = true;
            return;
        }
        if (line == "BEGIN UNIFORMS") {
            readUniforms(in);
            if (in.atEnd()) return;
            continue;
        }
        applyKeyLine(line, directory);
    }
    in.reportTruncation("SHADERS");
}

void ShaderProgram::applyKeyLine(const std::string& line, const std::string& directory) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string key = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    if (key == "VERTEX SHADER") {
        setVertexShaderFile(joinPath(directory, value));
    } else if (key == "FRAGMENT SHADER") {
        setFragmentShaderFile(joinPath(directory, value));
    } else if (key == "USE SHADERS") {
        useShaders = value == "0" ? 0 : 1;
    }
}

void ShaderProgram::readUniforms(TextReader& in) {
    std::string line;
    while (in.next(line)) {
        if (line == "END UNIFORMS") return;
        Uniform uniform;
        if (uniform.parse(line)) {
            uniforms.push_back(uniform);
        } else {
            ZV_LOG(LOG_WARN, "Ignoring malformed uniform line in %s: %s", in.getFileName().c_str(),
                   line.c_str());
        }
    }
    in.reportTruncation("UNIFORMS");
}

}  // namespace materials
}  // namespace zelvanor
