#include "mendral/filepath.h"

#include <algorithm>

#include "mendral/filenames.h"
#include "mendral/percentescape.h"

namespace zelvanor {
namespace {

const char kScheme[] = "file://";
const std::size_t kSchemeLength = sizeof kScheme - 1;

// Only the escapes that a "file://" URI written by this program or its tools may hold.
std::string decodeEscapes(const std::string& text) {
    static const ByteSet kDecoded = bytesOf(" <>#%");
    return percentDecode(text, kDecoded);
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
    text = decodeEscapes(text);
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
