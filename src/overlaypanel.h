#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/overlayimage.h"

namespace orvant {

// Lines of text painted by the toolkit on a dark, half-transparent panel and shown over the view.
// The picture is painted again only when the lines change.
class OverlayPanel {
public:
    explicit OverlayPanel(int pointSize) : pointSize(pointSize) {}

    void setLines(const std::vector<std::string>& value);
    const std::vector<std::string>& getLines() const { return lines; }
    bool isShown() const { return !lines.empty(); }
    void hide() { setLines({}); }
    // Size of the painted panel in pixels; 0 x 0 while hidden or before the first draw.
    int width() const { return image ? image->getWidth() : 0; }
    int height() const { return image ? image->getHeight() : 0; }

    // Needs the OpenGL context current. The panel is drawn at its own size, shrunk to fit.
    void draw(int x, int y, int windowWidth, int windowHeight);

private:
    void paint();

    int pointSize;
    std::vector<std::string> lines;
    bool painted = false;
    std::unique_ptr<zelvanor::render::OverlayImage> image;
};

// The panel's pixels: RGBA rows from the top, with its size.
struct PanelPicture {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
};

PanelPicture paintPanel(const std::vector<std::string>& lines, int pointSize);

}  // namespace orvant
