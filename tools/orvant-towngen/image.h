#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace towngen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

Rgba rgb(int r, int g, int b, int a = 255);
Rgba mix(const Rgba& a, const Rgba& b, float t);
Rgba shade(const Rgba& c, float factor);

// An RGBA picture with row 0 at the top, as it is drawn and as image files store it.
class Image {
public:
    Image(int width, int height, Rgba fill = Rgba());

    int width() const { return w; }
    int height() const { return h; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgba get(int x, int y) const;
    void set(int x, int y, const Rgba& c);
    // Alpha-blends c over the pixel.
    void blend(int x, int y, const Rgba& c);
    void fillRect(int x0, int y0, int x1, int y1, const Rgba& c);
    void fillCircle(float cx, float cy, float radius, const Rgba& c);
    void drawLine(float x0, float y0, float x1, float y1, float width, const Rgba& c);
    const std::vector<std::uint8_t>& pixels() const { return data; }

    // Writes the file through DevIL, the format chosen by the extension (.jpg, .png).
    bool save(const std::string& path) const;

private:
    int w, h;
    std::vector<std::uint8_t> data;
};

// Reads a file through DevIL into an upper-left-origin picture; false when it cannot.
bool loadImage(const std::string& path, Image& out);

}  // namespace towngen
