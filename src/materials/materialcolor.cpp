/*
 * Holds the conversion between material colours and their text form, and passes the colours to the
 * current material device. Writing and reading share one order of 17 values, so write and setValue
 * must change together. Reading stores each value as it is parsed, so a section that stops early
 * leaves the new values before that point and the old ones after it.
 */
#include "materials/materialcolor.h"

#include <sstream>

#include "engine/logger.h"
#include "engine/textreader.h"
#include "materials/materialdevice.h"
#include "materials/textformat.h"

namespace zelvanor {
namespace materials {
namespace {

void writeColor(std::ostream& out, const math::Vec4& color) {
    out << formatNumber(color.x) << ' ' << formatNumber(color.y) << ' ' << formatNumber(color.z)
        << ' ' << formatNumber(color.w) << '\n';
}

bool sameColor(const math::Vec4& a, const math::Vec4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Returns a reference so that setValue can assign through it; any index other than 0 to 2 means w.
float& component(math::Vec4& color, int index) {
    switch (index) {
        case 0:
            return color.x;
        case 1:
            return color.y;
        case 2:
            return color.z;
        default:
            return color.w;
    }
}

}  // namespace

void MaterialColor::apply() const {
    materialDevice().sendColor(*this);
}

void MaterialColor::restoreDefaults() {
    materialDevice().sendDefaultColor();
}

bool MaterialColor::operator==(const MaterialColor& other) const {
    return sameColor(ambient, other.ambient) && sameColor(specular, other.specular) &&
           sameColor(emission, other.emission) && sameColor(diffuse, other.diffuse) &&
           shininess == other.shininess;
}

void MaterialColor::write(std::ostream& out) const {
    out << "COLOR\n";
    writeColor(out, diffuse);
    writeColor(out, ambient);
    writeColor(out, specular);
    writeColor(out, emission);
    out << formatNumber(shininess) << '\n';
}

// Value order in the text: diffuse, ambient, specular, emission, shininess.
void MaterialColor::setValue(int index, float value) {
    math::Vec4* colors[4] = {&diffuse, &ambient, &specular, &emission};
    // The first 16 values are four colours of four components: index 6 gives 6 / 4 = 1, ambient,
    // and 6 % 4 = 2, its z. Index 16 is the shininess.
    if (index < 16) {
        component(*colors[index / 4], index % 4) = value;
    } else {
        shininess = value;
    }
}

bool MaterialColor::read(TextReader& in, std::string& unread) {
    int index = 0;
    std::string line;
    // The count is tested before a line is taken, so the line after the seventeenth value stays in
    // the reader for the caller.
    while (index < kValueCount && in.next(line)) {
        std::istringstream tokens(line);
        std::string token;
        while (index < kValueCount && tokens >> token) {
            float value = 0.0f;
            if (!parseFloatToken(token, value)) {
                ZV_LOG(LOG_ERROR, "Not a number in the COLOR section of %s: %s",
                       in.getFileName().c_str(), line.c_str());
                // In a line such as "0.5 0.5 STATE" the two numbers are already stored when the
                // word stops the reading.
                unread = line;
                return false;
            }
            setValue(index++, value);
        }
    }
    if (index < kValueCount) {
        in.reportTruncation("COLOR");
        return false;
    }
    return true;
}

}  // namespace materials
}  // namespace zelvanor
