#include "materials/uniform.h"

#include <sstream>

#include "materials/textformat.h"

namespace zelvanor {
namespace materials {

void Uniform::setType(int glType) {
    count = valueCount(glType);
    type = count == 0 ? 0 : glType;
}

void Uniform::write(std::ostream& out) const {
    out << name << ' ' << type << ' ' << auxInt << ' ' << formatNumber(auxFloat1) << ' '
        << formatNumber(auxFloat2);
    for (int k = 0; k < count; ++k) out << ' ' << formatNumber(values[k]);
    out << '\n';
}

bool Uniform::parse(const std::string& line) {
    std::istringstream fields(line);
    Uniform parsed;
    int textType = 0;
    if (!(fields >> parsed.name >> textType >> parsed.auxInt >> parsed.auxFloat1 >>
          parsed.auxFloat2)) {
        return false;
    }
    parsed.setType(textType);
    for (int k = 0; k < parsed.count; ++k) {
        if (!(fields >> parsed.values[k])) return false;
    }
    *this = parsed;
    return true;
}

}  // namespace materials
}  // namespace zelvanor
