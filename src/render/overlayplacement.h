#pragma once

#include "render/overlaylayout.h"

namespace zelvanor {
namespace render {

// The window size the overlay is laid out for; at this size it is drawn as laid out, pixel for
// pixel.
constexpr int kLayoutWidth = 1024;
constexpr int kLayoutHeight = 768;

// Where the overlay, laid out for 1024 x 768, goes in a window of another size: scaled evenly so
// that it fits, anchored to the window's top, centred across a wider window.
struct OverlayPlacement {
    float scale = 1.0f;
    float offsetX = 0.0f;

    OverlayQuad place(const OverlayQuad& laidOut) const;
    float windowX(float layoutX) const { return offsetX + layoutX * scale; }
    float windowY(float layoutY) const { return layoutY * scale; }
    // A window position in the layout's pixels, rounded to the nearest.
    int layoutX(int windowX) const;
    int layoutY(int windowY) const;
};

OverlayPlacement overlayPlacement(int windowWidth, int windowHeight);

}  // namespace render
}  // namespace zelvanor
