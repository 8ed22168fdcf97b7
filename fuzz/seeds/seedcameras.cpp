/*
 * Writes one text seed per camera class. Each camera gets fixed numbers, is written to a string
 * and loses its opening line; the three seeds share a name and differ by format folder.
 */
#include <sstream>

#include "camera/ccamera.h"
#include "camera/ccameraexplore.h"
#include "camera/ccamerafly.h"
#include "seedfiles.h"

namespace orvant::fuzz {
namespace {

// The harnesses are fed a section body: what follows the opening line.
void writeBody(zelvanor::CCamera& camera, const std::string& folder, const std::string& format) {
    std::ostringstream out;
    camera.write(out);
    std::string text = out.str();
    // Without a newline, find gives npos and npos + 1 wraps to 0, so the text would be kept whole.
    writeSeed(folder, format, "section", text.substr(text.find('\n') + 1));
}

}  // namespace

void writeCameraSeeds(const std::string& folder) {
    zelvanor::CCamera camera(1, 2, 10, 0, 1, 0, 0, 1, 0);
    writeBody(camera, folder, "camera");
    zelvanor::CCameraFly fly;
    fly.set(5, 1.7f, 5, 0, 1.7f, 0, 0, 1, 0);
    writeBody(fly, folder, "camerafly");
    zelvanor::CCameraExplore explore;
    explore.set(0, 5, 20, 0, 0, 0, 0, 1, 0);
    writeBody(explore, folder, "cameraexplore");
}

}  // namespace orvant::fuzz
