#include "render/overlaylayout.h"

namespace zelvanor {
namespace render {
namespace {

constexpr float kLeft = 10.0f;
constexpr float kMenuImageSize = 1024.0f;
constexpr float kMenuWidth = 1008.0f;
constexpr float kUnfoldedMenuHeight = 329.0f;

// Texture rows of the menu bar, counted from the image's bottom row.
struct MenuRows {
    float bottom;
    float foldedTop;
    float unfoldedTop;
};

MenuRows menuRows(Edition edition) {
    // XIV uses the lower half of the image, XXI lite the upper half.
    if (edition == Edition::XXILite) return {695.0f, 735.0f, 1024.0f};
    return {183.0f, 223.0f, 512.0f};
}

// Corners in drawing order: top-left, bottom-left, bottom-right, top-right.
OverlayQuad quad(float width, float height, float sRight, float tTop, float tBottom) {
    return OverlayQuad{{{kLeft, 0.0f, 0.0f, tTop},
                        {kLeft, height, 0.0f, tBottom},
                        {kLeft + width, height, sRight, tBottom},
                        {kLeft + width, 0.0f, sRight, tTop}}};
}

}  // namespace

OverlayQuad helpPanelQuad(int imageWidth, int imageHeight, bool unfolded) {
    const float width = static_cast<float>(imageWidth);
    if (unfolded) return quad(width, static_cast<float>(imageHeight), 1.0f, 1.0f, 0.0f);
    // A missing image has no rows; its strip collapses instead of dividing by zero.
    const float tTop = imageHeight > 0 ? kFoldedHeight / static_cast<float>(imageHeight) : 0.0f;
    return quad(width, kFoldedHeight, 1.0f, tTop, 0.0f);
}

OverlayQuad menuBarQuad(Edition edition, bool unfolded) {
    const MenuRows rows = menuRows(edition);
    const float top = unfolded ? rows.unfoldedTop : rows.foldedTop;
    const float height = unfolded ? kUnfoldedMenuHeight : kFoldedHeight;
    return quad(kMenuWidth, height, kMenuWidth / kMenuImageSize, top / kMenuImageSize,
                rows.bottom / kMenuImageSize);
}

}  // namespace render
}  // namespace zelvanor
