#include "materials/material.h"

#include <algorithm>
#include <cctype>

#include "engine/textreader.h"
#include "mendral/ctexturemanager.h"

namespace zelvanor {
namespace materials {
namespace {

// The word after "NAME=" (blanks before it skipped), ended by a blank or a NUL byte; false when
// the line is no NAME line or names nothing. The name is kept short enough for the "NAME= " line
// it is written back as to be read whole.
bool parseNameLine(const std::string& line, std::string& name) {
    static const std::string kKey = "NAME=";
    static const std::size_t kMaxName = TextReader::kMaxLine - (kKey.size() + 1);
    if (line.compare(0, kKey.size(), kKey) != 0) return false;
    std::size_t begin = kKey.size();
    while (begin < line.size() && std::isspace(static_cast<unsigned char>(line[begin]))) ++begin;
    std::size_t end = begin;
    while (end < line.size() && line[end] != '\0' &&
           !std::isspace(static_cast<unsigned char>(line[end])))
        ++end;
    if (end == begin) return false;
    name = line.substr(begin, std::min(end - begin, kMaxName));
    return true;
}

}  // namespace

void Material::setTextureFile(int unit, const std::string& fileName) {
    textures.setTexture(unit, CTextureManager::instance().getTexture(fileName));
}

void Material::applyFull() const {
    color.apply();
    textures.bindAll();
}

void Material::applySimple() const {
    color.apply();
    textures.bindFirst();
}

void Material::undoFull() const {
    MaterialColor::restoreDefaults();
    textures.unbindAll();
}

void Material::undoSimple() const {
    MaterialColor::restoreDefaults();
    textures.unbindFirst();
}

void Material::write(std::ostream& out, const std::string& directory) const {
    out << "NAME= " << name << '\n';
    color.write(out);
    textures.write(out, directory);
    shaders.write(out, directory);
    state.write(out);
    out << "END MATERIAL\n";
}

void Material::read(TextReader& in, const std::string& directory) {
    std::string line;
    if (!in.next(line)) {
        in.reportTruncation("MATERIAL");
        return;
    }
    // A first line that is not a NAME line belongs to the body.
    bool isName = parseNameLine(line, name) || line.compare(0, 5, "NAME=") == 0;
    readBodyFrom(in, directory, line, !isName);
}

void Material::readBody(TextReader& in, const std::string& directory) {
    std::string line;
    readBodyFrom(in, directory, line, false);
}

// pending: line holds a line already read that has not been acted on yet.
void Material::readBodyFrom(TextReader& in, const std::string& directory, std::string& line,
                            bool pending) {
    while (pending || in.next(line)) {
        pending = false;
        if (line == "END MATERIAL") return;
        if (!readSection(in, directory, line, pending)) return;
    }
    in.reportTruncation("MATERIAL");
}

// False when the input ended inside the section (the section reader reported it).
bool Material::readSection(TextReader& in, const std::string& directory, std::string& line,
                           bool& pending) {
    if (line == "COLOR") {
        pending = !color.read(in, line);
    } else if (line == "STATE") {
        state.read(in);
    } else if (line == "TEXTURES") {
        textures.read(in, directory);
    } else if (line == "SHADERS") {
        shaders.read(in, directory);
    }
    return !in.atEnd();
}

}  // namespace materials
}  // namespace zelvanor
