/*
 * Answers the time since kStart, or the held time while one is set.
 */
#include "render/processclock.h"

#include <chrono>
#include <optional>

namespace zelvanor {
namespace render {
namespace {

// Set when the globals are initialised, not at the first call.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();
std::optional<double> held;

}  // namespace

double processMilliseconds() {
    if (held) return *held;
    std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - kStart;
    return elapsed.count();
}

void holdProcessMilliseconds(double milliseconds) {
    held = milliseconds;
}

void releaseProcessMilliseconds() {
    // The clock ran on meanwhile, so the time jumps to the present.
    held.reset();
}

}  // namespace render
}  // namespace zelvanor
