#pragma once

#include <cstdint>
#include <string>

namespace orvant {

// The statistics line: frames per second and drawing time averaged over about half a second,
// with the triangles and draw calls of the last frame. Times come from the caller's clock.
class FrameStatistics {
public:
    // nowMs: the clock at the frame's end; workMs: the frame's drawing time, before any wait.
    void frameDone(double nowMs, double workMs, std::uint64_t triangles, std::uint64_t drawCalls);
    // Empty until the first half second has passed.
    const std::string& line() const { return text; }

private:
    double windowStart = -1.0;
    int frames = 0;
    double work = 0.0;
    std::string text;
};

}  // namespace orvant
