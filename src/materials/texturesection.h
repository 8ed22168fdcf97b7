#pragma once

#include <ostream>
#include <string>

namespace zelvanor {
class TextReader;

namespace materials {

// OpenGL texture targets as the text formats store them, and the format every image is
// converted to before upload.
constexpr int kTarget1D = 3552;
constexpr int kTarget2D = 3553;
constexpr int kTarget3D = 32879;
constexpr int kFormatRgba = 6408;

// Texture units a material carries.
constexpr int kTextureUnits = 8;

// Sampling parameters of a texture, as OpenGL enums.
struct TextureParameters {
    int wrapS = 10497;     // GL_REPEAT
    int wrapT = 10497;     // GL_REPEAT
    int wrapR = 10497;     // GL_REPEAT
    int minFilter = 9987;  // GL_LINEAR_MIPMAP_LINEAR
    int magFilter = 9729;  // GL_LINEAR

    bool operator==(const TextureParameters& other) const;
};

// The parameter section that follows a texture's "FILE= " line, up to "END TEXTURE". Only the
// wrap keys that the target uses are written.
void writeTextureSection(std::ostream& out, const TextureParameters& parameters, int target);

// Reads up to and including "END TEXTURE"; unknown keys and unreadable values are skipped. When
// the input ends first, the truncation is reported and false returned with what was read.
bool readTextureSection(TextReader& reader, TextureParameters& parameters);

// Reads the unit of a "TEXTURE UNIT= n" line. False for any other line, and, with a WARN line
// naming the file, for a unit outside 0..kTextureUnits-1, which callers ignore.
bool readTextureUnit(const std::string& line, const std::string& fileName, int& unit);

}  // namespace materials
}  // namespace zelvanor
