#include <cstdint>
#include <sstream>

#include "fuzz_support.h"
#include "materials/material.h"

namespace {

std::string readAndWrite(const std::string& text) {
    std::istringstream in(text);
    zelvanor::TextReader reader(in, "fuzz.material");
    zelvanor::materials::Material material;
    material.read(reader, orvant::fuzz::kNowhere);
    std::ostringstream out;
    material.write(out, orvant::fuzz::kNowhere);
    return out.str();
}

}  // namespace

// A material read from anything writes a block that reads back to the same material.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    std::string written = readAndWrite(orvant::fuzz::asText(data, size));
    orvant::fuzz::requireSame(written, readAndWrite(written), "material");
    return 0;
}
