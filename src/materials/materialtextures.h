#pragma once

#include <ostream>
#include <string>

#include "materials/texturesection.h"

namespace zelvanor {
class TextReader;

namespace materials {
class CTexture;

// The texture of each texture unit of a material. The textures are borrowed: the texture manager
// owns file textures, passes own their render targets.
class MaterialTextures {
public:
    // Null for an empty unit or a unit outside 0..kTextureUnits-1.
    CTexture* getUnit(int unit) const;
    // Puts the texture manager's texture of that id on the unit.
    void setUnit(int unit, unsigned textureId);
    void setTexture(int unit, CTexture* texture);
    bool isEmpty() const;
    int countUnits() const;

    // Binds (unbinds) the texture of every non-empty unit on that unit; the active texture unit
    // is left at the last unit handled.
    void bindAll() const;
    void unbindAll() const;
    void bindFirst() const;
    void unbindFirst() const;

    // "TEXTURES" ... "END TEXTURES"; nothing when every unit is empty.
    void write(std::ostream& out, const std::string& directory) const;
    // Reads the section after its "TEXTURES" line, up to and including "END TEXTURES". File
    // names are resolved against directory.
    void read(TextReader& in, const std::string& directory);

private:
    bool readEntry(TextReader& in, const std::string& directory, const std::string& line, int unit);
    bool readFileEntry(TextReader& in, const std::string& directory, const std::string& line,
                       int unit);
    void readLabelEntry(const std::string& line, const std::string& fileName, int unit);

    CTexture* units[kTextureUnits] = {};
};

}  // namespace materials
}  // namespace zelvanor
