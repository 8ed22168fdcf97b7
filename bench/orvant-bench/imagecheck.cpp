/*
 * Measures how far culling and simplified copies change the picture, by byte comparison of two
 * readbacks of one view. For each frame the caller holds the clock, draws, calls keepDrawnImage
 * and then differingShare; the order matters because both images go through the same back buffer.
 * The algorithm pointer is looked up once at construction and must be non-null before
 * differingShare runs.
 */
#include "imagecheck.h"

#include <GL/glew.h>

#include "engine/engine.h"
#include "engine/project.h"
#include "render/irenderalgorithm.h"
#include "render/irenderer.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/processclock.h"
#include "render/rendermanager.h"

namespace orvantbench {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

zelvanor::render::LiSPSMAlgorithm* findCullingAlgorithm() {
    for (const auto& algorithm : zelvanor::render::RenderManager::instance()->getAlgorithms()) {
        auto* found = dynamic_cast<zelvanor::render::LiSPSMAlgorithm*>(algorithm.get());
        if (found) return found;
    }
    return nullptr;
}

}  // namespace

void setOcclusionCulling(bool on) {
    if (zelvanor::render::LiSPSMAlgorithm* algorithm = findCullingAlgorithm()) {
        algorithm->setOcclusionCulling(on);
    }
}

ImageCheck::ImageCheck(int width, int height)
    : width(width),
      height(height),
      algorithm(findCullingAlgorithm()),
      drawn(static_cast<std::size_t>(width) * height * 4),
      unculled(drawn.size()) {}

void ImageCheck::holdClockForNextFrame() {
    // Raised before use, so the first frame is held at 16.67 ms and the third at 50 ms, however
    // long drawing takes.
    zelvanor::render::holdProcessMilliseconds(++frame * kFrameMs);
}

void ImageCheck::keepDrawnImage() {
    readBack(drawn);
}

double ImageCheck::differingShare(zelvanor::Engine& engine) {
    const bool culling = algorithm->isOcclusionCulling();
    zelvanor::render::IRenderer* renderer =
        zelvanor::render::RenderManager::instance()->getRenderer();
    const bool detail = renderer->areDetailLevelsOn();
    algorithm->setOcclusionCulling(false);
    renderer->setDetailLevels(false);
    zelvanor::Project::instance().renderPasses();
    engine.render();
    // The saved settings go back before the next tour frame, so the check does not alter what
    // later frames measure.
    algorithm->setOcclusionCulling(culling);
    renderer->setDetailLevels(detail);
    readBack(unculled);
    std::size_t differing = 0;
    // Steps one RGBA pixel at a time; alpha is ignored, and a difference of 1 in one colour
    // channel is enough to count.
    for (std::size_t i = 0; i < drawn.size(); i += 4) {
        if (drawn[i] != unculled[i] || drawn[i + 1] != unculled[i + 1] ||
            drawn[i + 2] != unculled[i + 2]) {
            ++differing;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(width) * height);
}

void ImageCheck::release() {
    zelvanor::render::releaseProcessMilliseconds();
}

void ImageCheck::readBack(std::vector<std::uint8_t>& image) const {
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
}

}  // namespace orvantbench
