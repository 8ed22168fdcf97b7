#pragma once

#include <GL/glew.h>

#include <sstream>
#include <string>

#include "engine/textreader.h"
#include "materials/material.h"
#include "materials/renderstate.h"
#include "materials/shaderprogram.h"
#include "support/test_images.h"

// Text round trips shared by the display-free and the OpenGL tests of materials.
namespace materialtest {

// A 2 x 2 true-colour TGA.
inline std::string tinyTga() {
    return orvant::test::tgaBytes(orvant::test::uniformPicture(2, 2, {0x30, 0x20, 0x10, 0xff}),
                                  false);
}

inline void readMaterial(zelvanor::materials::Material& material, const std::string& text,
                         const std::string& directory) {
    std::istringstream in(text);
    zelvanor::TextReader reader(in, "material.txt");
    material.read(reader, directory);
}

inline std::string writeMaterial(const zelvanor::materials::Material& material,
                                 const std::string& directory) {
    std::ostringstream out;
    material.write(out, directory);
    return out.str();
}

// Reads a SHADERS section body (the lines after "SHADERS").
inline void readSection(zelvanor::materials::ShaderProgram& program, const std::string& body,
                        const std::string& directory) {
    std::istringstream in(body);
    zelvanor::TextReader reader(in, "section.txt");
    program.read(reader, directory);
}

// A state with every field away from its default.
inline zelvanor::materials::RenderState everythingChanged() {
    zelvanor::materials::RenderState state;
    state.blend = true;
    state.blendColor = zelvanor::math::Vec4(0.1f, 0.2f, 0.3f, 0.4f);
    state.blendEquation = GL_FUNC_SUBTRACT;
    state.blendSource = GL_SRC_ALPHA;
    state.blendDest = GL_ONE_MINUS_SRC_ALPHA;
    state.fog = true;
    state.fogColor = zelvanor::math::Vec4(0.5f, 0.6f, 0.7f, 0.8f);
    state.fogEquation = GL_LINEAR;
    state.fogDensity = 0.045f;
    state.fogStart = 10.0f;
    state.fogEnd = 250.5f;
    return state;
}

}  // namespace materialtest
