#include "render/processclock.h"

#include <chrono>

namespace zelvanor {
namespace render {
namespace {

const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

}  // namespace

double processMilliseconds() {
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - kStart;
    return elapsed.count();
}

}  // namespace render
}  // namespace zelvanor
