#include "engine/fixedsteps.h"

#include <cmath>

namespace zelvanor {

namespace {

// Clock readings are sums of doubles: a frame of exactly one step may come out a hair short.
constexpr double kRoundingSlack = 1e-6;

}  // namespace

int FixedSteps::take(double elapsedMs) {
    if (elapsedMs > 0.0) owed += elapsedMs;
    int steps = static_cast<int>(std::floor(owed / kStepMs + kRoundingSlack));
    if (steps >= kMaxSteps) {
        owed = 0.0;
        return kMaxSteps;
    }
    owed = std::fmax(owed - steps * kStepMs, 0.0);
    return steps;
}

}  // namespace zelvanor
