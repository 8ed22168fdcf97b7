#pragma once

namespace zelvanor {
namespace render {

// Wall-clock time since the program started, in milliseconds (monotonic); drives the scrolling
// water and the moving caustics. Processor time would stall while the program waits for a frame.
double processMilliseconds();

}  // namespace render
}  // namespace zelvanor
