#include <benchmark/benchmark.h>

#include <string>

#include "engine/logger.h"
#include "mendral/ctexturemanager.h"

namespace {

using zelvanor::CTextureManager;

// Names under a folder that does not exist: each one is a texture of its own that failed to
// load, so no OpenGL context is needed.
std::string nameOf(int i) {
    return "/nonexistent-orvant-bench/texturas/t" + std::to_string(i) + ".jpg";
}

void knowTextures(int count) {
    zelvanor::Logger::instance().clearOutputs();
    CTextureManager& manager = CTextureManager::instance();
    manager.setPath("/nonexistent-orvant-bench");
    for (int i = static_cast<int>(manager.size()); i < count; ++i) manager.getTexture(nameOf(i));
}

// A material naming a texture the manager already knows: the cost of finding it among many.
void BM_FindKnownTexture(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    knowTextures(count);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CTextureManager::instance().getTexture(nameOf(i)));
        i = (i + 7919) % count;
    }
}
BENCHMARK(BM_FindKnownTexture)->Arg(30)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
