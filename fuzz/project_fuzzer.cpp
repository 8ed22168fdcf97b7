#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "camera_lines.h"
#include "engine/project.h"
#include "fuzz_support.h"
#include "pass_model.h"

namespace {

using zelvanor::Project;
using zelvanor::RenderPass;

constexpr const char* kFileName = "fuzz.project";

// A new file each time: rewriting a truncated file makes some file systems write it out to disk
// at once, which would slow every input down to the disk's pace.
void writeFile(const std::string& text) {
    const std::string path = orvant::fuzz::modelFolder() + "/" + kFileName;
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Reading touches no OpenGL. A file read to its end makes its last pass active, and that pass's
// camera steers navigation; a file cut short leaves the active pass as it was.
void checkProject(const Project& project, bool complete) {
    for (int i = 0; i < project.getNumPasses(); ++i)
        if (project.getPass(i)->getFramebuffer() != 0) std::abort();
    const RenderPass* active = project.getPass(project.getActivePass());
    const zelvanor::CCamera* navigation = project.getNavigationCamera();
    if (navigation && (!active || navigation != active->getCamera())) std::abort();
    if (!complete || project.getNumPasses() == 0) return;
    if (project.getActivePass() != project.getNumPasses() - 1) std::abort();
    if (navigation != active->getCamera()) std::abort();
}

// Loads the text into a cleared project and writes it back; the project is cleared again so
// that nothing of this input is left for the next one.
std::string loadAndWrite(const std::string& text, bool& complete) {
    Project& project = Project::instance();
    project.clear();
    writeFile(text);
    complete = project.load(orvant::fuzz::modelFolder(), kFileName);
    checkProject(project, complete);
    std::ostringstream out;
    project.write(out);
    project.clear();
    return out.str();
}

std::string loadWritten(const std::string& written) {
    bool complete = false;
    std::string again = loadAndWrite(written, complete);
    if (!complete) {
        std::fprintf(stderr, "a written project reads as cut short:\n%s\n", written.c_str());
        std::abort();
    }
    return again;
}

// The active pass is not read from the file: the last pass read becomes active, but a file cut
// short inside its passes leaves the active pass as it was. A first round trip is compared
// without that line and without the cameras.
std::string settledPart(const std::string& text) {
    std::string kept = orvant::fuzz::withoutCameras(text);
    const std::string key = "\nACTIVE CAMERA PASS=";
    const std::size_t at = kept.find(key);
    if (at != std::string::npos) kept.erase(at + 1, kept.find('\n', at + 1) - at);
    return kept;
}

}  // namespace

// What is read from anything writes a project that reads back to the same text. The first text
// written may still change where it settles (see settledPart); the second must be stable whole.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvant::fuzz::silenceLogger();
    bool complete = false;
    const std::string first = loadAndWrite(orvant::fuzz::asText(data, size), complete);
    const std::string second = loadWritten(first);
    orvant::fuzz::requireSame(settledPart(first), settledPart(second), "project");
    orvant::fuzz::requireSame(second, loadWritten(second), "project");
    return 0;
}
