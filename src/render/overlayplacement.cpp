/*
 * Fits the overlay's layout into a window and converts positions between the two.
 */
#include "render/overlayplacement.h"

#include <algorithm>
#include <cmath>

namespace zelvanor {
namespace render {

OverlayPlacement overlayPlacement(int windowWidth, int windowHeight) {
    OverlayPlacement placement;
    // A window without area keeps scale 1, so layoutX() and layoutY() never divide by zero.
    if (windowWidth <= 0 || windowHeight <= 0) return placement;
    const float across = static_cast<float>(windowWidth) / kLayoutWidth;
    const float down = static_cast<float>(windowHeight) / kLayoutHeight;
    // The smaller ratio wins: 1920 x 1080 gives 1.875 and 1.40625, so the layout becomes 1440 wide
    // and offsetX is 240.
    placement.scale = std::min(across, down);
    placement.offsetX = (windowWidth - kLayoutWidth * placement.scale) / 2.0f;
    return placement;
}

OverlayQuad OverlayPlacement::place(const OverlayQuad& laidOut) const {
    OverlayQuad placed = laidOut;
    for (OverlayCorner& corner : placed.corners) {
        corner.x = windowX(corner.x);
        corner.y = windowY(corner.y);
    }
    return placed;
}

int OverlayPlacement::layoutX(int windowX) const {
    // In that window, 960 maps to (960 - 240) / 1.40625 = 512, the layout's middle.
    return static_cast<int>(std::lround((windowX - offsetX) / scale));
}

int OverlayPlacement::layoutY(int windowY) const {
    return static_cast<int>(std::lround(windowY / scale));
}

}  // namespace render
}  // namespace zelvanor
