#pragma once

#include "render/overlaylayout.h"

namespace zelvanor {
namespace render {

// Multiplies the projection matrix by a window-pixel projection: origin top-left, y down.
void multPixelProjection(int width, int height);
// Alpha blending for the overlay images.
void enableOverlayBlending();
void disableOverlayBlending();
// One textured quad with the texture bound on unit 0, its colours unmodulated.
void drawOverlayQuad(const OverlayQuad& quad);

}  // namespace render
}  // namespace zelvanor
