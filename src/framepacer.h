#pragma once

#include <chrono>
#include <functional>

namespace orvant {

// Holds every frame to a minimum duration. The wait sleeps through most of the remaining time
// and spins only for the last stretch, where sleeping could overshoot.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using Sleep = std::function<void(Clock::duration)>;

    explicit FramePacer(Clock::duration minimum);
    // For tests: a clock and a sleep of their own.
    FramePacer(Clock::duration minimum, Now now, Sleep sleep);

    void startFrame();
    // Returns once at least the minimum has passed since startFrame.
    void waitForMinimum();
    Clock::duration elapsed() const;

private:
    Clock::duration minimum;
    Now now;
    Sleep sleep;
    Clock::time_point start;
};

}  // namespace orvant
