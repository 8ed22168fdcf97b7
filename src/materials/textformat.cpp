#include "materials/textformat.h"

#include <cstdio>
#include <cstdlib>

#include "mendral/filenames.h"

namespace zelvanor {
namespace materials {

std::string formatNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    std::string portable = filenames::toNativeSeparators(name);
    if (directory.empty()) return portable;
    return directory + "/" + portable;
}

std::string relativeName(const std::string& directory, const std::string& fullName) {
    if (directory.empty()) return fullName;
    // A name that resolves to the folder itself is written as "." so it is not read back as
    // an entry without a file name, which would drop it.
    std::string relative = filenames::getRelativePath(directory, fullName);
    return relative.empty() && !fullName.empty() ? "." : relative;
}

bool parseFloat(const std::string& text, float& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    float parsed = std::strtof(begin, &end);
    if (end == begin) return false;
    value = parsed;
    return true;
}

bool parseFloatToken(const std::string& token, float& value) {
    const char* begin = token.c_str();
    char* end = nullptr;
    float parsed = std::strtof(begin, &end);
    if (end == begin || *end != '\0') return false;
    value = parsed;
    return true;
}

}  // namespace materials
}  // namespace zelvanor
