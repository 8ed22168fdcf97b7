/*
 * Keeps one borrowed texture pointer per texture unit, binds them through the material device and
 * stores them as a TEXTURES section. Each entry in that section is a unit line followed by either
 * a file name with the texture's own parameter section, or a label that names a render target of a
 * pass. read walks the entries and passes each to readEntry, which picks the file or the label
 * form; file textures come from the texture manager, render targets from the library manager.
 */
#include "materials/materialtextures.h"

#include <regex>

#include "engine/logger.h"
#include "engine/scanint.h"
#include "engine/textreader.h"
#include "materials/ctexture.h"
#include "materials/materialdevice.h"
#include "materials/materiallibrarymanager.h"
#include "materials/textformat.h"
#include "mendral/ctexturemanager.h"
#include "mendral/filenames.h"

namespace zelvanor {
namespace materials {
namespace {

bool validUnit(int unit) {
    return unit >= 0 && unit < kTextureUnits;
}

// The whole line must match, but the final .* lets text follow the target number: "LABEL= Pass #0:
// RT 1" gives pass 0 and target 1. Negative numbers match too and are left for the lookup to
// judge.
bool parseLabel(const std::string& line, int& pass, int& target) {
    static const std::regex pattern(R"(LABEL=\s*Pass\s*#\s*(-?\d+):\s*RT\s*(-?\d+).*)");
    std::smatch match;
    if (!std::regex_match(line, match, pattern)) return false;
    return scanInt(match[1].str(), pass) && scanInt(match[2].str(), target);
}

// No file name holds a NUL byte or ends in a carriage return (a stray one from a file written on
// Windows) or a separator (a folder's name is written without it), nor may its plain form end in
// a carriage return ("a\r/." is written as "a\r"): any of them would be lost when the name is
// written and read back. Each pass shortens the name, so the loop ends.
std::string readableName(std::string name) {
    // Without a NUL, find gives npos and substr keeps the whole name.
    name = name.substr(0, name.find('\0'));
    for (;;) {
        while (!name.empty() && (name.back() == '\r' || name.back() == '/' || name.back() == '\\'))
            name.pop_back();
        std::string plain = filenames::plainName(name);
        if (plain.empty() || plain.back() != '\r') return name;
        name = plain;
    }
}

}  // namespace

void MaterialTextures::bindAll() const {
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        if (units[unit]) materialDevice().bindTexture(unit, *units[unit]);
    }
}

void MaterialTextures::unbindAll() const {
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        if (units[unit]) materialDevice().unbindTexture(unit, *units[unit]);
    }
}

void MaterialTextures::bindFirst() const {
    if (units[0]) materialDevice().bindTexture(0, *units[0]);
}

void MaterialTextures::unbindFirst() const {
    if (units[0]) materialDevice().unbindTexture(0, *units[0]);
}

CTexture* MaterialTextures::getUnit(int unit) const {
    return validUnit(unit) ? units[unit] : nullptr;
}

void MaterialTextures::setUnit(int unit, unsigned textureId) {
    setTexture(unit, CTextureManager::instance().getById(textureId));
}

void MaterialTextures::setTexture(int unit, CTexture* texture) {
    if (!validUnit(unit)) {
        ZV_LOG(LOG_WARN, "Texture unit %d outside 0..%d ignored", unit, kTextureUnits - 1);
        return;
    }
    // A null texture empties the unit.
    units[unit] = texture;
}

bool MaterialTextures::isEmpty() const {
    for (const CTexture* texture : units) {
        if (texture) return false;
    }
    return true;
}

int MaterialTextures::countUnits() const {
    int count = 0;
    for (const CTexture* texture : units) count += texture ? 1 : 0;
    return count;
}

void MaterialTextures::write(std::ostream& out, const std::string& directory) const {
    if (isEmpty()) return;
    out << "TEXTURES\n";
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        const CTexture* texture = units[unit];
        if (!texture) continue;
        out << "TEXTURE UNIT= " << unit << '\n';
        // A texture with a file name is stored by that name and its parameters; any other is
        // stored by its label alone, with no section after it. readEntry relies on this
        // difference.
        if (!texture->getFileName().empty()) {
            out << "FILE= " << relativeName(directory, texture->getFileName()) << '\n';
            texture->writeSection(out);
        } else {
            out << "LABEL= " << texture->getLabel() << '\n';
        }
    }
    out << "END TEXTURES\n";
}

void MaterialTextures::read(TextReader& in, const std::string& directory) {
    std::string line;
    while (in.next(line)) {
        if (line == "END TEXTURES") return;
        // Lines between entries that do not start a new one are passed over.
        if (line.rfind("TEXTURE UNIT=", 0) != 0) continue;
        int unit = -1;
        // An entry whose unit cannot be read is still consumed. With -1, which validUnit refuses,
        // the entry's lines are read but no unit changes.
        if (!readTextureUnit(line, in.getFileName(), unit)) unit = -1;
        if (!in.next(line)) break;
        // A unit line with nothing after it may close the section; without this test the end line
        // would be taken for a label.
        if (line == "END TEXTURES") return;
        if (!readEntry(in, directory, line, unit)) return;
    }
    in.reportTruncation("TEXTURES");
}

// False when the input ended inside the entry (already reported).
bool MaterialTextures::readEntry(TextReader& in, const std::string& directory,
                                 const std::string& line, int unit) {
    if (line.compare(0, 4, "FILE") == 0) return readFileEntry(in, directory, line, unit);
    readLabelEntry(line, in.getFileName(), unit);
    return true;
}

bool MaterialTextures::readFileEntry(TextReader& in, const std::string& directory,
                                     const std::string& line, int unit) {
    // "FILE= " is 6 characters long, so "FILE= wall.png" gives "wall.png" and a shorter line gives
    // an empty name.
    std::string name = readableName(line.size() > 6 ? line.substr(6) : std::string());
    CTexture* texture = nullptr;
    if (name.empty()) {
        ZV_LOG(LOG_WARN, "Texture entry without a file name in %s", in.getFileName().c_str());
    } else if (validUnit(unit)) {
        texture = CTextureManager::instance().getTexture(joinPath(directory, name));
    }
    // The section after the name is read even when no texture takes it, so that the reader moves
    // past it and the result still tells read whether to go on.
    if (!texture) {
        TextureParameters ignored;
        return readTextureSection(in, ignored);
    }
    // The unit needs no second check: texture is non-null only if validUnit accepted it above.
    units[unit] = texture;
    return texture->readSection(in);
}

void MaterialTextures::readLabelEntry(const std::string& line, const std::string& fileName,
                                      int unit) {
    int pass = 0;
    int target = 0;
    if (!parseLabel(line, pass, target)) {
        ZV_LOG(LOG_WARN, "Unreadable texture entry in %s: %s", fileName.c_str(), line.c_str());
        return;
    }
    if (!validUnit(unit)) return;
    // The lookup happens once, while reading. The render targets must therefore be set on the
    // manager before material files are loaded, or the unit keeps what it had.
    CTexture* texture = MaterialLibraryManager::instance().findRenderTarget(pass, target);
    if (!texture) {
        ZV_LOG(LOG_WARN, "No render target %d of pass %d for %s", target, pass, fileName.c_str());
        return;
    }
    units[unit] = texture;
}

}  // namespace materials
}  // namespace zelvanor
