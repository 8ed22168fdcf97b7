#include "framepacer.h"

#include <thread>

namespace orvant {

namespace {

// Sleeping wakes up late by up to a scheduler tick; the last stretch is spun instead.
constexpr std::chrono::microseconds kSpinMargin(2000);

}  // namespace

FramePacer::FramePacer(Clock::duration minimum)
    : FramePacer(
          minimum, [] { return Clock::now(); },
          [](Clock::duration d) { std::this_thread::sleep_for(d); }) {}

FramePacer::FramePacer(Clock::duration minimum, Now now, Sleep sleep)
    : minimum(minimum), now(std::move(now)), sleep(std::move(sleep)), start(this->now()) {}

void FramePacer::startFrame() {
    start = now();
}

FramePacer::Clock::duration FramePacer::elapsed() const {
    return now() - start;
}

void FramePacer::waitForMinimum() {
    Clock::duration left = minimum - elapsed();
    if (left > kSpinMargin) sleep(left - kSpinMargin);
    while (elapsed() < minimum) {
    }
}

}  // namespace orvant
