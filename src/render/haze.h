#pragma once

namespace zelvanor {
namespace render {

// The colour the air gives distant things. The sky meets the horizon in it and the background
// past the town's edge is cleared to it, so the ground fades into the sky without a seam.
constexpr float kHazeColour[3] = {0.75f, 0.84f, 0.92f};
// Exponential-squared: a surface keeps about a tenth of its own colour 600 units away.
constexpr float kHazeDensity = 0.0025f;

}  // namespace render
}  // namespace zelvanor
