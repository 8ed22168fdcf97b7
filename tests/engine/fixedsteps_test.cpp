/*
 * Feeds frame times in milliseconds to a step clock and checks how many fixed steps each frame
 * takes. Time left over normally carries into the next frame, so the order of the calls on one
 * clock matters.
 */
#include "engine/fixedsteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvanor {
namespace {

struct StepsCase {
    const char* name;
    std::vector<double> framesMs;
    std::vector<int> steps;
};

class FixedStepsTest : public ::testing::TestWithParam<StepsCase> {};

TEST_P(FixedStepsTest, FramesTakeTheStepsTheirTimeHolds) {
    FixedSteps clock;
    std::vector<int> taken;
    for (double ms : GetParam().framesMs) taken.push_back(clock.take(ms));
    EXPECT_EQ(taken, GetParam().steps);
}

constexpr double kStep = FixedSteps::kStepMs;

// At 25 ms a frame, the first takes one step of about 16.67 ms and leaves 8.33; the second then
// has 33.33 and takes two. A stall of 5000 ms gives 15 steps, and the next frame just one, because
// the rest was dropped.
INSTANTIATE_TEST_SUITE_P(
    Rates, FixedStepsTest,
    ::testing::Values(StepsCase{"SixtyPerSecond", {kStep, kStep, kStep}, {1, 1, 1}},
                      StepsCase{"TwentyPerSecond", {50.0, 50.0}, {3, 3}},
                      StepsCase{"FortyPerSecond", {25.0, 25.0, 25.0, 25.0}, {1, 2, 1, 2}},
                      StepsCase{
                          "HundredTwentyPerSecond", {kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0}},
                      StepsCase{"StallTakesTheCapAndForgetsTheRest", {5000.0, kStep}, {15, 1}},
                      StepsCase{"TimeGoingBackAddsNothing", {-50.0, kStep}, {0, 1}},
                      StepsCase{"FirstFrameHasNoTime", {0.0}, {0}}),
    [](const ::testing::TestParamInfo<StepsCase>& info) { return info.param.name; });

// A frame of one step, summed from clock readings, may come out a rounding error short.
TEST(FixedStepsRoundingTest, SixtyFramesOfClockReadingsTakeSixtySteps) {
    FixedSteps clock;
    int steps = 0;
    double previous = 0.0;
    for (int frame = 1; frame <= 60; ++frame) {
        double now = frame * (1000.0 / 60.0) + 123456.789;
        // The first frame has no earlier reading; subtracting the initial 0.0 would pass the whole
        // clock value of over 123456 ms.
        steps += clock.take(frame == 1 ? kStep : now - previous);
        previous = now;
    }
    EXPECT_EQ(steps, 60);
}

}  // namespace
}  // namespace zelvanor
