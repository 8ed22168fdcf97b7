#pragma once

namespace zelvanor {
namespace render {

// Processor time used since the program started, in milliseconds; drives the scrolling water and
// the moving caustics.
double processMilliseconds();

}  // namespace render
}  // namespace zelvanor
