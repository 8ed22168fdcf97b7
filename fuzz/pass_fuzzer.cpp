#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "camera_lines.h"
#include "engine/renderpass.h"
#include "fuzz_support.h"
#include "pass_model.h"

namespace {

using zelvanor::RenderPass;

// Reading happens without an OpenGL context, and the count must stay within the four targets.
void checkPass(const RenderPass& pass) {
    if (pass.getFramebuffer() != 0 || pass.getDepthBuffer() != 0) std::abort();
    if (pass.getTargetCount() < 0 || pass.getTargetCount() > RenderPass::kMaxTargets) std::abort();
    if (pass.getUseTargets() != (pass.getTargetCount() > 0)) std::abort();
}

std::string readAndWrite(const std::string& text, bool& complete) {
    std::istringstream in(text);
    zelvanor::TextReader reader(in, "fuzz.pass");
    RenderPass pass;
    complete = pass.read(reader, orvant::fuzz::modelFolder());
    checkPass(pass);
    std::ostringstream out;
    pass.write(out, orvant::fuzz::modelFolder());
    return out.str();
}

std::string readWritten(const std::string& written) {
    bool complete = false;
    std::string again = readAndWrite(written, complete);
    if (!complete) {
        std::fprintf(stderr, "a written pass reads as cut short:\n%s\n", written.c_str());
        std::abort();
    }
    return again;
}

}  // namespace

// Fed the body after a "PASS #" line; its model can only be the one model file next to it. What
// is read from anything writes a pass that reads back to the same text. The cameras of the first
// text written may still move once (see withoutCameras); the second must be stable whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    bool complete = false;
    const std::string first = readAndWrite(orvant::fuzz::asText(data, size), complete);
    const std::string second = readWritten(first);
    orvant::fuzz::requireSame(orvant::fuzz::withoutCameras(first),
                              orvant::fuzz::withoutCameras(second), "pass");
    orvant::fuzz::requireSame(second, readWritten(second), "pass");
    return 0;
}
