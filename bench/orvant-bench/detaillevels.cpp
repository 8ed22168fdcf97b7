/*
 * Switches the renderer's detail levels and, when they are on, makes them all in one timed call.
 * When off, it returns early and the figures stay zero.
 */
#include "detaillevels.h"

#include <chrono>
#include <cstdint>

#include "engine/engine.h"
#include "processclocks.h"
#include "render/irenderer.h"
#include "render/rendermanager.h"

namespace orvantbench {

DetailFigures prepareDetailLevels(zelvanor::Engine& engine, bool on) {
    DetailFigures figures;
    figures.on = on;
    zelvanor::render::IRenderer* renderer =
        zelvanor::render::RenderManager::instance()->getRenderer();
    renderer->setDetailLevels(on);
    if (!on) return figures;
    // Set before the clocks start, so only the making is timed.
    renderer->setScene(engine.getScene());
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuMs();
    // The largest possible limit, so nothing is left for later frames.
    renderer->makeDetailLevels(SIZE_MAX);
    figures.cpuMs = threadCpuMs() - cpu;
    figures.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    figures.residentAfterMib = residentMib();
    return figures;
}

}  // namespace orvantbench
