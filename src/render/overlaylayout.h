#pragma once

#include "engine/edition.h"

namespace zelvanor {
namespace render {

using zelvanor::Edition;

// One corner of an overlay quad: window pixels (origin top-left, y down) and texture coordinates.
struct OverlayCorner {
    float x, y, s, t;
};

struct OverlayQuad {
    OverlayCorner corners[4];
};

// Either panel is folded to a strip this many pixels high.
constexpr int kFoldedHeight = 40;

// The help image of imageWidth x imageHeight pixels, drawn 1:1 at x = 10: whole, or its bottom
// rows as the folded strip.
OverlayQuad helpPanelQuad(int imageWidth, int imageHeight, bool unfolded);
// The menu bar from the 1024 x 1024 menu image, 1008 pixels wide at x = 10.
OverlayQuad menuBarQuad(Edition edition, bool unfolded);

}  // namespace render
}  // namespace zelvanor
