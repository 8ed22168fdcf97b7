#include <cstdint>
#include <sstream>

#include "fuzz_support.h"
#include "materials/shaderprogram.h"

namespace {

std::string writeUniform(const zelvanor::materials::Uniform& uniform) {
    std::ostringstream out;
    uniform.write(out);
    return out.str();
}

}  // namespace

// Fed the body after the "SHADERS" line. Shader files named there never exist (see kNowhere),
// so what must survive a round trip is each uniform that was accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    std::istringstream in(orvant::fuzz::asText(data, size));
    zelvanor::TextReader reader(in, "fuzz.shaders");
    zelvanor::materials::ShaderProgram program;
    program.read(reader, orvant::fuzz::kNowhere);
    if (program.getProgram() != 0) std::abort();  // reading must not touch OpenGL
    for (const zelvanor::materials::Uniform& uniform : program.getUniforms()) {
        std::string written = writeUniform(uniform);
        zelvanor::materials::Uniform again;
        std::string line = written.substr(0, written.find('\n'));
        if (!again.parse(line)) {
            std::fprintf(stderr, "written uniform does not parse: %s\n", line.c_str());
            std::abort();
        }
        orvant::fuzz::requireSame(written, writeUniform(again), "uniform");
    }
    std::ostringstream out;
    program.write(out, orvant::fuzz::kNowhere);
    return 0;
}
