#include <cstdint>
#include <sstream>

#include "fuzz_support.h"
#include "materials/texturesection.h"

namespace {

// The three targets a texture may have; the section writes only the wrap keys its target uses.
const int kTargets[] = {zelvanor::materials::kTarget1D, zelvanor::materials::kTarget2D,
                        zelvanor::materials::kTarget3D};

std::string readAndWrite(const std::string& text, int target) {
    std::istringstream in(text);
    zelvanor::TextReader reader(in, "fuzz.texture");
    zelvanor::materials::TextureParameters parameters;
    std::string line;
    // A unit line may stand first, as in a material's TEXTURES section.
    if (reader.next(line)) {
        int unit = 0;
        if (zelvanor::materials::readTextureUnit(line, reader.getFileName(), unit) &&
            (unit < 0 || unit >= zelvanor::materials::kTextureUnits)) {
            std::abort();
        }
    }
    zelvanor::materials::readTextureSection(reader, parameters);
    std::ostringstream out;
    out << "TEXTURE UNIT= 0\n";
    zelvanor::materials::writeTextureSection(out, parameters, target);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    if (size == 0) return 0;
    int target = kTargets[data[0] % 3];
    std::string written = readAndWrite(orvant::fuzz::asText(data + 1, size - 1), target);
    orvant::fuzz::requireSame(written, readAndWrite(written, target), "texture section");
    return 0;
}
