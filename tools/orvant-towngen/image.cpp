/*
 * Draws into an RGBA byte buffer and moves pictures to and from files through DevIL. The shapes
 * end in set(), which ignores pixels outside the picture, so callers may draw across the edges.
 * Colour arithmetic goes through channel(), which clamps to the byte range. Saving and loading
 * work on DevIL's currently bound image and set the library up on first use.
 */
#include "image.h"

#include <IL/il.h>

#include <algorithm>
#include <cmath>

namespace towngen {
namespace {

void initDevil() {
    static bool done = false;
    if (done) return;
    ilInit();
    // DevIL otherwise refuses to save over an existing file, and a second run would fail.
    ilEnable(IL_FILE_OVERWRITE);
    ilSetInteger(IL_JPG_QUALITY, 92);
    done = true;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Clamps before the cast, because converting an out-of-range float to a byte is undefined. The
// fraction is cut off, so callers that want rounding add 0.5.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

Rgba rgb(int r, int g, int b, int a) {
    return {channel(static_cast<float>(r)), channel(static_cast<float>(g)),
            channel(static_cast<float>(b)), channel(static_cast<float>(a))};
}

// Halfway between 0 and 255 is 127.5, which the added 0.5 turns into 128. Alpha is mixed like the
// colours.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    auto m = [t](std::uint8_t x, std::uint8_t y) { return channel(x + (y - x) * t + 0.5f); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba shade(const Rgba& c, float factor) {
    return {channel(c.r * factor), channel(c.g * factor), channel(c.b * factor), c.a};
}

Image::Image(int width, int height, Rgba fill)
    : w(width), h(height), data(static_cast<std::size_t>(width) * height * 4) {
    for (std::size_t i = 0; i < data.size(); i += 4) {
        data[i] = fill.r;
        data[i + 1] = fill.g;
        data[i + 2] = fill.b;
        data[i + 3] = fill.a;
    }
}

Rgba Image::get(int x, int y) const {
    // Outside the picture the answer is opaque black, the default Rgba.
    if (!contains(x, y)) return {};
    const std::uint8_t* p = &data[(static_cast<std::size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::set(int x, int y, const Rgba& c) {
    if (!contains(x, y)) return;
    std::uint8_t* p = &data[(static_cast<std::size_t>(y) * w + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::blend(int x, int y, const Rgba& c) {
    if (!contains(x, y)) return;
    Rgba under = get(x, y);
    float t = c.a / 255.0f;
    Rgba over = mix(under, c, t);
    // Replaces the alpha that mix() made: coverage can grow but not shrink, so an opaque pixel
    // stays opaque under a translucent colour.
    over.a = channel(under.a + (255 - under.a) * t);
    set(x, y, over);
}

// The right and bottom limits are exclusive: x from 2 to 5 fills columns 2, 3 and 4.
void Image::fillRect(int x0, int y0, int x1, int y1, const Rgba& c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) set(x, y, c);
}

void Image::fillCircle(float cx, float cy, float radius, const Rgba& c) {
    int x0 = static_cast<int>(std::floor(cx - radius)),
        x1 = static_cast<int>(std::ceil(cx + radius));
    int y0 = static_cast<int>(std::floor(cy - radius)),
        y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distances are taken from pixel centres, so a circle at (0.5, 0.5) with radius 0.5
            // fills exactly pixel (0, 0).
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) set(x, y, c);
        }
}

// Stamps circles about half a pixel apart, which gives round ends reaching half the width past
// both points. A length of 10 takes 20 steps; a zero length still takes one, which avoids dividing
// by zero.
void Image::drawLine(float x0, float y0, float x1, float y1, float width, const Rgba& c) {
    float length = std::hypot(x1 - x0, y1 - y0);
    int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        fillCircle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width * 0.5f, c);
    }
}

bool Image::save(const std::string& path) const {
    initDevil();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    bool ok = ilTexImage(w, h, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE,
                         const_cast<std::uint8_t*>(data.data())) == IL_TRUE;
    // Declares row 0 as the top row, so that the file does not come out upside down.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    // JPEG has no alpha channel, so the bound copy is reduced to RGB; the picture itself keeps its
    // alpha.
    if (ok && endsWith(path, ".jpg")) ok = ilConvertImage(IL_RGB, IL_UNSIGNED_BYTE) == IL_TRUE;
    if (ok) ok = ilSaveImage(path.c_str()) == IL_TRUE;
    ilDeleteImages(1, &id);
    return ok;
}

bool loadImage(const std::string& path, Image& out) {
    initDevil();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    // Makes DevIL flip files stored bottom-up while loading. The setting is global, so it is
    // switched off again below.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    // The conversion guarantees four bytes per pixel, on which the offsets below rely. On failure
    // the output picture is left as it was.
    bool ok = ilLoadImage(path.c_str()) == IL_TRUE && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
    if (ok) {
        int width = ilGetInteger(IL_IMAGE_WIDTH), height = ilGetInteger(IL_IMAGE_HEIGHT);
        out = Image(width, height);
        const ILubyte* p = ilGetData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const ILubyte* q = p + (static_cast<std::size_t>(y) * width + x) * 4;
                out.set(x, y, {q[0], q[1], q[2], q[3]});
            }
    }
    ilDeleteImages(1, &id);
    ilDisable(IL_ORIGIN_SET);
    return ok;
}

}  // namespace towngen
