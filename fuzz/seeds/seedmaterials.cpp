/*
 * Writes seeds for materials, shader sections, material libraries and texture sections through the
 * engine's own writers. A scratch folder with two shader files has to exist from the first
 * material built until the last one is written, and its path serves as the base folder handed to
 * the writers. The library takes a detour through a file in that folder, since it is saved by
 * path; everything else is written to string streams.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>

#include "camera/ccamera.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/texturesection.h"
#include "seedfiles.h"

namespace orvant::fuzz {
namespace {

using zelvanor::materials::Material;

// Shader files must exist for a program to keep their names, so the seeds are written from a
// scratch folder holding two small ones.
std::string makeShaderFolder() {
    // mkdtemp overwrites the X's in place, so the name must be a writable array and not a pointer
    // to a literal.
    char folder[] = "/tmp/orvant-fuzz-seeds-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    // The stream is a temporary, so the file is closed and complete at the end of the statement.
    std::ofstream(std::string(folder) + "/tint.vert")
        << "void main() { gl_Position = ftransform(); }\n";
    std::ofstream(std::string(folder) + "/tint.frag")
        << "uniform vec3 tint;\nvoid main() { gl_FragColor = vec4(tint, 1.0); }\n";
    return folder;
}

void removeShaderFolder(const std::string& folder) {
    std::remove((folder + "/tint.vert").c_str());
    std::remove((folder + "/tint.frag").c_str());
    // rmdir takes only an empty folder, so anything else put there must be removed before this
    // call.
    rmdir(folder.c_str());
}

zelvanor::materials::Uniform uniform(const std::string& name, int glType,
                                     std::initializer_list<float> values) {
    zelvanor::materials::Uniform result;
    result.name = name;
    result.setType(glType);
    int i = 0;
    // Nothing checks the count here: the caller must not pass more numbers than a uniform has room
    // for.
    for (float v : values) result.values[i++] = v;
    return result;
}

void fillShaders(zelvanor::materials::ShaderProgram& shaders, const std::string& folder) {
    shaders.setVertexShaderFile(folder + "/tint.vert");
    shaders.setFragmentShaderFile(folder + "/tint.frag");
    shaders.setUseShaders(1);
    // The types are OpenGL's codes for vec3, sampler2D and mat4, which take 3, 1 and 16 numbers.
    // Only tint is declared in the fragment shader; map and model appear in neither file.
    shaders.addUniform(uniform("tint", 0x8B51, {1.0f, 0.5f, 0.25f}));
    shaders.addUniform(uniform("map", 0x8B5E, {0}));
    shaders.addUniform(uniform("model", 0x8B5C, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

// The caller receives a new object and must see to its ownership, through a unique_ptr or by
// handing it to a library.
Material* richMaterial(const std::string& name, const std::string& folder) {
    auto* material = new Material();
    material->setName(name);
    material->getColor().setDiffuse({0.8f, 0.2f, 0.1f, 1.0f});
    material->getColor().setSpecular({0.3f, 0.3f, 0.3f, 1.0f});
    material->getColor().setShininess(32.0f);
    material->setTextureFile(0, folder + "/stone.jpg");
    // Slots 1 and 2 stay unset, leaving a gap between the textures, and this path mixes both kinds
    // of slash.
    material->setTextureFile(3, folder + "/sub\\detail.png");
    fillShaders(material->getShaders(), folder);
    material->getState().blend = true;
    // OpenGL's source alpha and one minus source alpha, the usual pair for transparency.
    material->getState().blendSource = 770;
    material->getState().blendDest = 771;
    material->getState().fog = true;
    material->getState().fogEnd = 100.0f;
    material->setTransparent(1);
    material->setRenderOrder(2);
    return material;
}

std::string write(const Material& material, const std::string& folder) {
    std::ostringstream out;
    material.write(out, folder);
    return out.str();
}

std::string afterFirstLine(const std::string& text) {
    // Text without a newline comes back whole, because npos + 1 wraps to 0.
    return text.substr(text.find('\n') + 1);
}

void writeTextureSeeds(const std::string& folder) {
    zelvanor::materials::TextureParameters clamp;
    // OpenGL's clamp to edge; the filter value below is nearest.
    clamp.wrapS = clamp.wrapT = clamp.wrapR = 33071;
    clamp.minFilter = clamp.magFilter = 9728;
    const int targets[] = {zelvanor::materials::kTarget1D, zelvanor::materials::kTarget2D,
                           zelvanor::materials::kTarget3D};
    for (int i = 0; i < 3; ++i) {
        for (bool defaults : {true, false}) {
            std::ostringstream out;
            // The loop index goes out first as one raw byte, a zero byte for the 1D target, and
            // then again as digits in the opening line. With three targets and two parameter sets
            // this gives six seeds.
            out << static_cast<char>(i) << "TEXTURE UNIT= " << i << '\n';
            zelvanor::materials::writeTextureSection(
                out, defaults ? zelvanor::materials::TextureParameters() : clamp, targets[i]);
            writeSeed(folder, "texturesection",
                      "target" + std::to_string(i) + (defaults ? "_defaults" : "_clamp"),
                      out.str());
        }
    }
}

}  // namespace

void writeMaterialSeeds(const std::string& folder) {
    std::string shaderFolder = makeShaderFolder();
    Material plain;
    std::unique_ptr<Material> rich(richMaterial("Stone", shaderFolder));
    writeSeed(folder, "material", "plain", write(plain, shaderFolder));
    writeSeed(folder, "material", "rich", write(*rich, shaderFolder));

    std::ostringstream shaders;
    rich->getShaders().write(shaders, shaderFolder);
    writeSeed(folder, "shaders", "tint", afterFirstLine(shaders.str()));

    zelvanor::materials::MaterialLibrary library;
    library.setName("Town");
    library.add(richMaterial("Stone", shaderFolder));
    // A second, default material makes the library hold more than one entry.
    library.add(new Material());
    std::string libraryPath = shaderFolder + "/town.spl";
    library.save(libraryPath);
    std::ifstream saved(libraryPath, std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    writeSeed(folder, "spl", "town.spl", text.str());
    // Removed while the input stream is still open, which POSIX allows; it has to be gone before
    // removeShaderFolder runs.
    std::remove(libraryPath.c_str());

    writeTextureSeeds(folder);
    removeShaderFolder(shaderFolder);
}

}  // namespace orvant::fuzz
