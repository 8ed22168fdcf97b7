/*
 * Runs the pacer on a simulated clock, so no test waits in real time. The pacer gets two
 * callbacks: reading the clock moves it by one tick, sleeping moves it by the whole request and
 * records it. Each case puts some work between startFrame and waitForMinimum, then checks the
 * elapsed time and whether a sleep was asked for.
 */
#include "framepacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/case_name.h"

namespace orvant {
namespace {

using std::chrono::milliseconds;

// A clock that moves only when the frame "works", sleeps, or is read while spinning.
class FakeTime {
public:
    // Both callbacks hold a pointer to this object, so it has to outlive the pacer and must not be
    // moved.
    FramePacer pacer() {
        return FramePacer(
            milliseconds(15),
            [this] {
                // Without this step, a loop that spins until the minimum is reached would never
                // end.
                now += spinTick;
                return now;
            },
            [this](FramePacer::Clock::duration d) {
                sleeps.push_back(d);
                now += d;
            });
    }
    void work(milliseconds d) { now += d; }

    FramePacer::Clock::time_point now{};
    FramePacer::Clock::duration spinTick = std::chrono::microseconds(10);
    std::vector<FramePacer::Clock::duration> sleeps;
};

struct FrameWork {
    const char* name;
    int workMs;
    bool sleeps;
};

class FramePacerTest : public ::testing::TestWithParam<FrameWork> {};

TEST_P(FramePacerTest, FrameEndsNoEarlierThanFifteenMilliseconds) {
    FakeTime time;
    FramePacer pacer = time.pacer();
    pacer.startFrame();
    FramePacer::Clock::time_point start = time.now;
    time.work(milliseconds(GetParam().workMs));
    pacer.waitForMinimum();
    FramePacer::Clock::duration frame = time.now - start;
    EXPECT_GE(frame, milliseconds(15));
    // Nothing is added to a frame that already took longer, and short ones end right at 15 ms.
    EXPECT_LT(frame, std::max(milliseconds(15), milliseconds(GetParam().workMs)) +
                         std::chrono::microseconds(100));
    // 3 ms of work leaves 12 ms, enough to sleep; 14 ms leaves 1 ms, which has to pass without a
    // sleep.
    EXPECT_EQ(!time.sleeps.empty(), GetParam().sleeps);
}

INSTANTIATE_TEST_SUITE_P(Work, FramePacerTest,
                         ::testing::Values(FrameWork{"Short", 3, true},
                                           FrameWork{"JustUnder", 14, false},
                                           FrameWork{"Exact", 15, false},
                                           FrameWork{"Long", 40, false}),
                         orvant::test::CaseName());

}  // namespace
}  // namespace orvant
