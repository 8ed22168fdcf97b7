/*
 * Writes and reads the lines that store a texture's sampling parameters, and reads the line that
 * selects a texture unit. Reading splits a line at its first "=", maps the key to a field of the
 * caller's TextureParameters and scans the number into it, until the end line. Fields without a
 * line in the text keep the values the caller passed in.
 */
#include "materials/texturesection.h"

#include "engine/logger.h"
#include "engine/scanint.h"
#include "engine/textreader.h"

namespace zelvanor::materials {
namespace {

const char kEndLine[] = "END TEXTURE";
const char kUnitKey[] = "TEXTURE UNIT=";

// The pointer leads into the caller's parameters, so scanning through it changes them directly.
// Keys must match exactly, case and blanks included; null means an unknown key.
int* fieldForKey(const std::string& key, TextureParameters& parameters) {
    if (key == "MAG FILTER") return &parameters.magFilter;
    if (key == "MIN FILTER") return &parameters.minFilter;
    if (key == "WRAP R") return &parameters.wrapR;
    if (key == "WRAP S") return &parameters.wrapS;
    if (key == "WRAP T") return &parameters.wrapT;
    return nullptr;
}

void readParameterLine(const std::string& line, TextureParameters& parameters) {
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    int* field = fieldForKey(line.substr(0, equals), parameters);
    // For "WRAP S= 10497" the key is "WRAP S" and scanInt() gets " 10497", with the blank the
    // writer puts after "=".
    if (field) scanInt(line.substr(equals + 1), *field);
}

}  // namespace

bool TextureParameters::operator==(const TextureParameters& other) const {
    return wrapS == other.wrapS && wrapT == other.wrapT && wrapR == other.wrapR &&
           minFilter == other.minFilter && magFilter == other.magFilter;
}

void writeTextureSection(std::ostream& out, const TextureParameters& parameters, int target) {
    out << "MAG FILTER= " << parameters.magFilter << "\n";
    out << "MIN FILTER= " << parameters.minFilter << "\n";
    // A 1D target gets S, 2D gets T and S, 3D gets R, T and S; any other target gets the two
    // filters alone.
    if (target == kTarget3D) out << "WRAP R= " << parameters.wrapR << "\n";
    if (target == kTarget2D || target == kTarget3D) out << "WRAP T= " << parameters.wrapT << "\n";
    if (target == kTarget1D || target == kTarget2D || target == kTarget3D)
        out << "WRAP S= " << parameters.wrapS << "\n";
    out << kEndLine << "\n";
}

bool readTextureSection(TextReader& reader, TextureParameters& parameters) {
    std::string line;
    while (reader.next(line)) {
        if (line == kEndLine) return true;
        readParameterLine(line, parameters);
    }
    reader.reportTruncation("TEXTURE");
    return false;
}

bool readTextureUnit(const std::string& line, const std::string& fileName, int& unit) {
    const std::size_t keyLength = sizeof kUnitKey - 1;
    int parsed = 0;
    // The prefix test must come first: substr() throws when the line is shorter than the key, and
    // such a line already fails the comparison.
    if (line.compare(0, keyLength, kUnitKey) != 0 || !scanInt(line.substr(keyLength), parsed))
        return false;
    if (parsed < 0 || parsed >= kTextureUnits) {
        ZV_LOG(LOG_WARN, "Texture unit %d outside 0..%d ignored in %s", parsed, kTextureUnits - 1,
               fileName.c_str());
        return false;
    }
    unit = parsed;
    return true;
}

}  // namespace zelvanor::materials
