#include "detaillevels.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "render/irenderer.h"
#include "render/rendermanager.h"

namespace orvantbench {
namespace {

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double residentMib() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0.0;
            status >> kb;
            return kb / 1024.0;
        }
    }
    return 0.0;
}

}  // namespace

DetailFigures prepareDetailLevels(zelvanor::Engine& engine, bool on) {
    DetailFigures figures;
    figures.on = on;
    zelvanor::render::IRenderer* renderer =
        zelvanor::render::RenderManager::instance()->getRenderer();
    renderer->setDetailLevels(on);
    if (!on) return figures;
    renderer->setScene(engine.getScene());
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuMs();
    renderer->makeDetailLevels(SIZE_MAX);
    figures.cpuMs = threadCpuMs() - cpu;
    figures.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    figures.residentAfterMib = residentMib();
    return figures;
}

}  // namespace orvantbench
