#pragma once

#include <ostream>
#include <string>

#include "materials/materialcolor.h"
#include "materials/materialtextures.h"
#include "materials/renderstate.h"
#include "materials/shaderprogram.h"

namespace zelvanor {
class TextReader;

namespace materials {

// How a group of triangles looks: colours, up to eight textures, a shader program, blend and fog
// state, and the integers the renderer and the importers classify it by.
//
// Creating, copying and reading a material makes no OpenGL call (its shader program creates its
// OpenGL objects at first use), so materials can be read where there is no display.
class Material {
public:
    Material() = default;

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }

    MaterialColor& getColor() { return color; }
    const MaterialColor& getColor() const { return color; }
    MaterialTextures& getTextures() { return textures; }
    const MaterialTextures& getTextures() const { return textures; }
    ShaderProgram& getShaders() { return shaders; }
    const ShaderProgram& getShaders() const { return shaders; }
    RenderState& getState() { return state; }
    const RenderState& getState() const { return state; }

    int getTransparent() const { return transparent; }
    void setTransparent(int value) { transparent = value; }
    int getRenderOrder() const { return renderOrder; }
    void setRenderOrder(int value) { renderOrder = value; }
    int getMode() const { return mode; }
    void setMode(int value) { mode = value; }
    int getMaterialId() const { return materialId; }
    void setMaterialId(int value) { materialId = value; }
    // The id of materials drawn without lighting: the sky, and glTF's unlit materials.
    static constexpr int kUnlitId = 4;
    bool isUnlit() const { return materialId == kUnlitId; }
    int getEnabled() const { return enabled; }
    void setEnabled(int value) { enabled = value; }
    // Alpha below which an alpha-tested material (render order 2) draws nothing.
    float getAlphaCutoff() const { return alphaCutoff; }
    void setAlphaCutoff(float value) { alphaCutoff = value; }
    // Drawn without face culling whatever its render order.
    bool isDoubleSided() const { return doubleSided; }
    void setDoubleSided(bool value) { doubleSided = value; }

    // Puts the texture manager's texture of the file (loaded unless already known) on the unit.
    void setTextureFile(int unit, const std::string& fileName);

    // Colour, then every non-empty texture unit (applyFull) or unit 0 only (applySimple).
    void applyFull() const;
    void applySimple() const;
    // Default colour, then unbinds what the matching apply bound.
    void undoFull() const;
    void undoSimple() const;

    // The material block from its NAME line to "END MATERIAL"; file names are written relative
    // to directory, the folder of the file being written.
    void write(std::ostream& out, const std::string& directory) const;
    // Reads a block that starts with its NAME line; relative file names resolve against
    // directory. Stops at the end of the input, reporting the truncation.
    void read(TextReader& in, const std::string& directory);
    // The same for a block whose NAME line the caller has already read.
    void readBody(TextReader& in, const std::string& directory);

private:
    void readBodyFrom(TextReader& in, const std::string& directory, std::string& line,
                      bool pending);
    bool readSection(TextReader& in, const std::string& directory, std::string& line,
                     bool& pending);

    MaterialColor color;
    MaterialTextures textures;
    ShaderProgram shaders;
    RenderState state;
    int transparent = 0;
    int renderOrder = 0;
    int mode = 2;
    int materialId = 0;
    int enabled = 1;
    float alphaCutoff = 0.25f;
    bool doubleSided = false;
    std::string name = "Default";
};

}  // namespace materials
}  // namespace zelvanor
