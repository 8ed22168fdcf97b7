#pragma once

namespace zelvanor {
namespace render {

// Wall-clock time since the program started, in milliseconds (monotonic); drives the scrolling
// water and the moving caustics. Processor time would stall while the program waits for a frame.
double processMilliseconds();

// Until released, processMilliseconds() answers the held time: two draws of one view (the
// benchmark's image check) then show the water and caustics at the same moment.
void holdProcessMilliseconds(double milliseconds);
void releaseProcessMilliseconds();

}  // namespace render
}  // namespace zelvanor
