#pragma once

#include <memory>
#include <vector>

namespace zelvanor {
namespace render {

// A rectangle in window pixels, origin top-left, y down.
struct OverlayRect {
    float x, y, width, height;
};

// A picture the shell paints (text, a panel) shown over the view with alpha blending.
class OverlayImage {
public:
    virtual ~OverlayImage() = default;
    // RGBA bytes, rows from the top; replaces what was shown before.
    virtual void setPixels(const std::vector<unsigned char>& rgba, int width, int height) = 0;
    // Draws the picture stretched over the rectangle of a window of the given size.
    virtual void draw(const OverlayRect& where, int windowWidth, int windowHeight) = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
};

// Filled triangles over the view, three window-pixel points (x, y) each, in one colour.
void drawOverlayTriangles(const std::vector<float>& points, const float rgba[4], int windowWidth,
                          int windowHeight);

std::unique_ptr<OverlayImage> createOverlayImage();

}  // namespace render
}  // namespace zelvanor
