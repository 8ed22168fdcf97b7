/*
 * Feeds frame times and work times in milliseconds to the statistics and checks the text line they
 * produce.
 */
#include "framestatistics.h"

#include <gtest/gtest.h>

namespace orvant {
namespace {

TEST(FrameStatisticsTest, AveragesOverHalfASecondOfTheGivenClock) {
    FrameStatistics statistics;
    statistics.frameDone(1000.0, 0.0, 0, 0);
    // 25 frames of 8 ms work, 20 ms apart: 50 frames/s.
    for (int i = 1; i <= 24; ++i) statistics.frameDone(1000.0 + 20.0 * i, 8.0, 5, 1);
    // The last frame came at 1480, only 480 ms after the first, so no line is due yet.
    EXPECT_EQ(statistics.line(), "");
    statistics.frameDone(1500.0, 8.0, 120000, 340);
    EXPECT_EQ(statistics.line(), "50.0 frames/s  8.0 ms/frame  120000 triangles  340 draw calls");
}

TEST(FrameStatisticsTest, ASlowFrameShowsInTheNextLine) {
    FrameStatistics statistics;
    statistics.frameDone(0.0, 0.0, 0, 0);
    statistics.frameDone(250.0, 20.0, 1, 1);
    statistics.frameDone(750.0, 480.0, 1, 1);
    // Two frames in 750 ms make 2.7 a second, and (20 + 480) / 2 gives 250 ms.
    EXPECT_EQ(statistics.line(), "2.7 frames/s  250.0 ms/frame  1 triangles  1 draw calls");
}

}  // namespace
}  // namespace orvant
