/*
 * Sums frames and drawing time until at least 500 ms have passed, then formats the line and opens
 * the next window at that same moment.
 */
#include "framestatistics.h"

#include <cstdio>

namespace orvant {

namespace {

constexpr double kWindowMs = 500.0;

}  // namespace

void FrameStatistics::frameDone(double nowMs, double workMs, std::uint64_t triangles,
                                std::uint64_t drawCalls) {
    // The first call only opens the window, since its frame was drawn before it.
    if (windowStart < 0.0) {
        windowStart = nowMs;
        return;
    }
    ++frames;
    work += workMs;
    const double span = nowMs - windowStart;
    if (span < kWindowMs) return;
    char buffer[160];
    // 30 frames in 500 ms with 240 ms of work give 60.0 frames/s and 8.0 ms/frame.
    std::snprintf(buffer, sizeof buffer,
                  "%.1f frames/s  %.1f ms/frame  %llu triangles  %llu draw calls",
                  frames * 1000.0 / span, work / frames, static_cast<unsigned long long>(triangles),
                  static_cast<unsigned long long>(drawCalls));
    text = buffer;
    windowStart = nowMs;
    frames = 0;
    work = 0.0;
}

}  // namespace orvant
