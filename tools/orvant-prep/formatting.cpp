/*
 * Turns floats, strings and points into report text; both point forms go through number, so a
 * coordinate reads the same in text and in JSON.
 */
#include "formatting.h"

#include <cstdio>

namespace orvantprep {

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string jsonPoint(const zelvanor::math::Vec3& p) {
    return "[" + number(p.x) + ", " + number(p.y) + ", " + number(p.z) + "]";
}

std::string textBounds(const zelvanor::math::Vec3& min, const zelvanor::math::Vec3& max) {
    return "min (" + number(min.x) + ", " + number(min.y) + ", " + number(min.z) + ") max (" +
           number(max.x) + ", " + number(max.y) + ", " + number(max.z) + ")";
}

}  // namespace orvantprep
