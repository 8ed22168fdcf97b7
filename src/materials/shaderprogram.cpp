/*
 * Holds the description of a shader program, that is its two source files with their text, its
 * uniforms and its use flag, and stores it as a SHADERS section. Setting a file only loads the
 * text and clears that stage's compiled flag; build then compiles both stages and links them.
 * Reading a section or copying a program does not build at once but marks the build as pending,
 * and build clears that mark.
 */
#include "materials/shaderprogram.h"

#include <algorithm>

#include "engine/logger.h"
#include "engine/textreader.h"
#include "engine/wholefile.h"
#include "materials/textformat.h"

namespace zelvanor {
namespace materials {
namespace {

int loadShaderFile(const std::string& fileName, std::string& currentFile, std::string& source,
                   int& compiled) {
    // Naming the current file again returns before anything is touched, so its compiled flag
    // survives.
    if (!currentFile.empty() && currentFile == fileName) return 1;
    compiled = 0;
    source = readShaderFile(fileName);
    // readShaderFile gives an empty string both for an unreadable file and for an empty one, so
    // both count as failure.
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
        // Drops a carriage return only in front of a line feed: "a\r\nb" becomes "a\nb", while a
        // lone one, even at the very end, is kept.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text += raw[i];
    }
    return text;
}

ShaderProgram::ShaderProgram(const ShaderProgram& other) {
    // Only the description is taken over. The driver objects stay with the other program, because
    // each destructor deletes its own.
    copyDescription(other);
}

ShaderProgram& ShaderProgram::operator=(const ShaderProgram& other) {
    // Assigning a program to itself must not delete its objects.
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
    vertexCompiled = fragmentCompiled = linked = 0;
    // The copy has no linked program of its own, so it asks for a build if the other was linked or
    // waiting for one. With useShaders at 0 it asks for none, even if the other was linked.
    buildPending = useShaders && (other.linked || other.buildPending);
}

int ShaderProgram::setVertexShaderFile(const std::string& fileName) {
    return loadShaderFile(fileName, vertexFile, vertexSource, vertexCompiled);
}

int ShaderProgram::setFragmentShaderFile(const std::string& fileName) {
    return loadShaderFile(fileName, fragmentFile, fragmentSource, fragmentCompiled);
}

int ShaderProgram::build() {
    // Cleared whatever the outcome, so a failed build does not stay pending.
    buildPending = false;
    compileVertex();
    compileFragment();
    return link();
}

// The pointer leads into the uniforms container, so it must not be kept while uniforms are added
// or replaced.
Uniform* ShaderProgram::findUniform(const std::string& name) {
    for (Uniform& uniform : uniforms) {
        if (uniform.name == name) return &uniform;
    }
    return nullptr;
}

void ShaderProgram::setUniform(const std::string& name, float value) {
    Uniform* uniform = findUniform(name);
    // Unknown names are ignored silently. For a known one the value is stored even before linking,
    // but sent only once the program is linked.
    if (!uniform) return;
    uniform->values[0] = value;
    if (linked) uniform->send();
}

// The caller must supply at least as many floats as the uniform's count, since that many are
// copied.
void ShaderProgram::setUniform(const std::string& name, const float* values) {
    Uniform* uniform = findUniform(name);
    if (!uniform) return;
    std::copy(values, values + uniform->count, uniform->values);
    if (linked) uniform->send();
}

// Names starting with "gl_" are reserved for GLSL built-ins. They are not written, and a program
// with no others gets no UNIFORMS block.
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

// Nothing is reset first: a key missing from the section leaves its field as it was, and uniforms
// are added to those already held.
void ShaderProgram::read(TextReader& in, const std::string& directory) {
    std::string line;
    while (in.next(line)) {
        if (line == "END SHADERS") {
            // Set only at the end line, so a section cut short does not request a build.
            if (useShaders) buildPending = true;
            return;
        }
        if (line == "BEGIN UNIFORMS") {
            readUniforms(in);
            // readUniforms has already reported the truncation; returning here avoids a second
            // report for SHADERS.
            if (in.atEnd()) return;
            continue;
        }
        applyKeyLine(line, directory);
    }
    in.reportTruncation("SHADERS");
}

// Unlike RenderState, this does not trim the key, so "VERTEX SHADER =" with a space before the
// sign is not recognised. write puts no space on either side.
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
        // Only the exact text "0" switches shaders off; an empty value or " 0" switches them on.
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
