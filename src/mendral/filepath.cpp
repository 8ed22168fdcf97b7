#include "mendral/filepath.h"

#include <algorithm>

#include "mendral/filenames.h"

namespace zelvanor {
namespace {

const char kScheme[] = "file://";
const std::size_t kSchemeLength = sizeof kScheme - 1;

// Replaces every occurrence, carrying on after the inserted text so that a decoded character is
// never decoded again ("%2525" gives "%25").
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        at = text.find(from, at + to.size());
    }
}

// "%25" comes last so that an escaped "%" is not decoded twice.
void decodeEscapes(std::string& text) {
    static const char* const kEscapes[][2] = {
        {"%20", " "}, {"%3C", "<"}, {"%3E", ">"}, {"%23", "#"}, {"%25", "%"}};
    for (const auto& escape : kEscapes) replaceAll(text, escape[0], escape[1]);
}

// A URI path such as "/C:/data" carries a drive; any other leading "/" makes the path rooted.
bool startsWithSlashedDrive(const std::string& text) {
    return text.size() >= 3 && text[0] == '/' && text[2] == ':';
}

}  // namespace

FilePath::FilePath(const std::string& text, bool verbatim) : name(text), verbatim(verbatim) {
    if (!verbatim) parse(text);
}

void FilePath::parse(std::string text) {
    // Only a leading scheme is a URI; the third slash of "file:///" stays as the root.
    if (text.compare(0, kSchemeLength, kScheme) == 0) text.erase(0, kSchemeLength);
    decodeEscapes(text);
    if (startsWithSlashedDrive(text)) text.erase(0, 1);
    std::replace(text.begin(), text.end(), '/', '\\');
    if (text.find(':') == 1) {
        drive = text.substr(0, 1);
        relative = false;
        text.erase(0, 2);
    }
    splitDirectories(text);
    splitTail(text);
}

void FilePath::splitDirectories(const std::string& text) {
    std::size_t start = 0;
    for (std::size_t slash = text.find('\\'); slash != std::string::npos;
         slash = text.find('\\', start)) {
        directories.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
}

// A dot inside a directory element is not an extension: the name is then the whole tail.
void FilePath::splitTail(const std::string& text) {
    std::size_t slash = text.rfind('\\');
    std::string tail = slash == std::string::npos ? text : text.substr(slash + 1);
    if (tail.empty()) return;
    nameFound = true;
    std::size_t dot = tail.rfind('.');
    if (dot == std::string::npos) {
        name = tail;
        return;
    }
    extensionFound = true;
    name = tail.substr(0, dot);
    extension = tail.substr(dot + 1);
}

std::string FilePath::compose(const std::string& prefix, const std::string& separator,
                              bool withName) const {
    std::string result = prefix;
    if (!relative) {
        if (!prefix.empty()) result += separator;
        result += drive + ":";
    }
    for (const std::string& directory : directories) result += directory + separator;
    if (withName) {
        if (nameFound) result += name;
        if (extensionFound) result += "." + extension;
    }
    return result;
}

std::string FilePath::toUri() const {
    return compose(kScheme, "/", true);
}

std::string FilePath::toPath() const {
    return verbatim ? name : compose("", "\\", true);
}

std::string FilePath::getDirectory() const {
    return verbatim ? "" : compose("", "\\", false);
}

std::string FilePath::toNativePath() const {
    return verbatim ? name : compose("", "/", true);
}

std::string FilePath::getNativeDirectory() const {
    return verbatim ? "" : compose("", "/", false);
}

int FilePath::getType() const {
    const std::string lower = filenames::getExtensionLower(extension);
    if (lower == "dae") return TYPE_COLLADA;
    if (lower == "3ds") return TYPE_3DS;
    if (lower == "cbo") return TYPE_SCENE;
    if (lower == "gltf" || lower == "glb") return TYPE_GLTF;
    return TYPE_OTHER;
}

}  // namespace zelvanor
