#pragma once

namespace zelvanor {

// Turns the real time between frames into whole physics steps of a fixed length, so that the
// walker moves the same at any frame rate. Time short of a step carries over to the next frame.
// A frame longer than the cap takes only the cap and forgets the rest: after a stall (a window
// drag, a swapped-out process) the world goes on from where it was instead of racing through
// seconds of steps at once.
class FixedSteps {
public:
    static constexpr double kStepMs = 1000.0 / 60.0;
    static constexpr int kMaxSteps = 15;

    // The steps owed after elapsedMs more milliseconds.
    int take(double elapsedMs);
    double owedMs() const { return owed; }

private:
    double owed = 0.0;
};

}  // namespace zelvanor
