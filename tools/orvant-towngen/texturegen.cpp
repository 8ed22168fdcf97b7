/*
 * Paints the town's textures from noise and simple formulas. A texture's name, without its ending,
 * picks a pattern that answers colour and height for a point; makeTexture samples it at each
 * pixel's centre, stores the colours and then derives the normal map from the collected heights.
 * Material patterns repeat a whole number of times across the image so that copies join at the
 * edges. The sky is instead a disc around the image's centre, and its pattern and skyTextureRadius
 * share kSkyHorizonRadius so that dome and picture agree on the horizon.
 */
#include "texturegen.h"

#include <cmath>
#include <functional>
#include <vector>

#include "noise.h"
#include "render/haze.h"
#include "vecops.h"

namespace towngen {
namespace {

// A pattern answers colour and relief for texture coordinates (u, v) in [0, 1).
struct Sample {
    Rgba colour;
    float height = 0;
};
using Pattern = std::function<Sample(float u, float v)>;

// Distances to the nearest and second nearest feature point of a tileable cell grid, and the
// nearest point's cell hash.
struct Cells {
    float f1, f2, id;
};

// Searches the point's own cell and its eight neighbours. The distances start at 9, more than a
// point in these cells can be away, so the first one found always replaces them.
Cells cellular(const Noise& noise, float u, float v, int cells) {
    float x = u * cells, y = v * cells;
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    Cells r{9, 9, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = cx + i, gy = cy + j;
            // Wrapped numbers pick the hash while the unwrapped ones place the point. With 12
            // cells, column 12 reuses the hash of column 0 but lies at 12, so both edges of the
            // image see the same pattern. Adding cells before the second remainder turns -1 into
            // 11, as % keeps the sign in C++.
            int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
            float px = gx + 0.15f + 0.7f * noise.lattice(wx, wy);
            float py = gy + 0.15f + 0.7f * noise.lattice(wx + 977, wy + 131);
            float d = std::hypot(px - x, py - y);
            if (d < r.f1) {
                // The old nearest distance has to move to second place before it is overwritten.
                r.f2 = r.f1;
                r.f1 = d;
                r.id = noise.lattice(wx + 31, wy + 17);
            } else if (d < r.f2) {
                r.f2 = d;
            }
        }
    return r;
}

constexpr float kSkyHorizonRadius = 0.42f;
constexpr float kHalfPi = 1.57079633f;

// The sky fades into the same haze colour the renderer uses; adding 0.5 rounds each channel to the
// nearest level.
Rgba hazeColour() {
    auto level = [](float c) { return static_cast<int>(c * 255 + 0.5f); };
    return rgb(level(zelvanor::render::kHazeColour[0]), level(zelvanor::render::kHazeColour[1]),
               level(zelvanor::render::kHazeColour[2]));
}

// An amount of 0.5 leaves the factor at 1; 0 gives 0.75 and 1 gives 1.25.
Rgba tint(Rgba base, float amount) {
    return shade(base, 0.75f + 0.5f * amount);
}

// The returned pattern captures the noise and the name by copy, so it can outlive both arguments.
Pattern patternFor(const std::string& name, const Noise& n) {
    // The period is both the scale and the wrap length, so u = 0 and u = 1 fall on matching
    // lattice lines.
    auto fbm = [n](float u, float v, int period, int octaves = 4) {
        return n.fractal(u * period, v * period, octaves, period);
    };
    if (name == "relva")
        return [=](float u, float v) {
            float g = fbm(u, v, 8), blades = n.value(u * 64, v * 64, 64);
            return Sample{tint(rgb(70, 120, 45), 0.6f * g + 0.4f * blades), blades * 0.5f};
        };
    if (name == "areia")
        return [=](float u, float v) {
            float g = fbm(u, v, 16);
            return Sample{tint(rgb(196, 176, 130), g), g * 0.3f};
        };
    if (name == "calcada")
        return [=](float u, float v) {
            Cells c = cellular(n, u, v, 12);
            // The two distances are equal on the border between stones, which makes the joint dark
            // and low. A difference of 1/6 of a cell already gives full stone.
            float edge = std::min(1.0f, (c.f2 - c.f1) * 6);
            Rgba stone = tint(rgb(150, 146, 138), 0.5f * c.id + 0.5f * fbm(u, v, 16));
            return Sample{mix(rgb(60, 58, 55), stone, edge), edge};
        };
    if (name == "asfalto")
        return [=](float u, float v) {
            float g = fbm(u, v, 32, 3), speck = n.value(u * 128, v * 128, 128);
            return Sample{tint(rgb(58, 58, 62), 0.5f * g + 0.5f * speck), speck * 0.2f};
        };
    if (name == "pedra" || name == "banco")
        return [=](float u, float v) {
            // Six rows of three blocks, odd rows moved by half a block. At u = 0.5, row 0 has bu =
            // 1.5, the middle of a block, while row 1 has bu = 2, a joint. The row count must stay
            // even, or the bond would break where the texture repeats.
            float rows = 6, row = std::floor(v * rows);
            float shift = std::fmod(row, 2.0f) * 0.5f / 3;
            float bu = std::fmod(u + shift, 1.0f) * 3, bv = v * rows;
            float edge =
                std::min({bu - std::floor(bu), std::ceil(bu) - bu, bv - row, row + 1 - bv});
            float mortar = std::min(1.0f, edge * 14);
            Rgba block = tint(name == "banco" ? rgb(170, 160, 140) : rgb(165, 155, 135),
                              0.5f * fbm(u, v, 8) +
                                  0.5f * n.lattice(static_cast<int>(bu), static_cast<int>(row)));
            return Sample{mix(rgb(90, 85, 78), block, mortar), mortar};
        };
    if (name == "reboco" || name == "reboco_ocre")
        return [=](float u, float v) {
            float g = fbm(u, v, 8, 5);
            Rgba base = name == "reboco" ? rgb(232, 228, 218) : rgb(214, 170, 96);
            return Sample{shade(base, 0.9f + 0.15f * g), g * 0.4f};
        };
    if (name == "telha")
        return [=](float u, float v) {
            float across = std::sin(u * 8 * 2 * 3.14159265f) * 0.5f + 0.5f;
            // Climbs from 0 to 1 within each of the six rows and drops at the next, which gives
            // the step between overlapping tiles.
            float along = std::fmod(v * 6, 1.0f);
            float h = across * (0.6f + 0.4f * along);
            Rgba tile = tint(rgb(170, 78, 45),
                             0.5f * fbm(u, v, 8) + 0.5f * n.lattice(static_cast<int>(u * 8),
                                                                    static_cast<int>(v * 6)));
            return Sample{shade(tile, 0.7f + 0.4f * h), h};
        };
    if (name == "vidro")
        return [=](float u, float v) {
            float streak = 0.5f + 0.5f * std::sin((u + v) * 2 * 3.14159265f * 2);
            Rgba glass = mix(rgb(70, 100, 130), rgb(170, 200, 220),
                             0.6f * streak * (1 - v) + 0.2f * fbm(u, v, 4));
            // An outer frame and a middle cross divide the glass into four panes. The frame also
            // hides the edges at v = 0 and v = 1, where the (1 - v) fade of the streaks would not
            // match.
            bool frame = u < 0.05f || u > 0.95f || v < 0.05f || v > 0.95f ||
                         std::fabs(u - 0.5f) < 0.025f || std::fabs(v - 0.5f) < 0.025f;
            return Sample{frame ? rgb(60, 50, 40) : glass, frame ? 1.0f : 0.0f};
        };
    if (name == "madeira")
        return [=](float u, float v) {
            // Twenty half waves make ten full ones, so the grain meets itself at the edge; the
            // noise only bends the lines.
            float grain = 0.5f + 0.5f * std::sin((u * 20 + fbm(u, v, 4) * 4) * 3.14159265f);
            return Sample{tint(rgb(110, 70, 40), grain), grain * 0.5f};
        };
    if (name == "agua")
        return [=](float u, float v) {
            float w = fbm(u, v, 4, 5);
            return Sample{mix(rgb(30, 70, 85), rgb(90, 150, 160), w), w};
        };
    if (name == "ceu")
        return [=](float u, float v) {
            // 0 overhead, 1 at the horizon and below it.
            float t = std::min(1.0f, std::hypot(u - 0.5f, v - 0.5f) / kSkyHorizonRadius);
            // Noise under 0.45 is clear sky, and 0.65 overhead gives half cloud. Clouds are gone
            // before the horizon, so the rim is plain haze and the dome's lower half can use it
            // without a visible edge.
            float cloud =
                std::max(0.0f, fbm(u, v, 6, 5) - 0.45f) * 2.5f * (1 - smoothstepf(0.5f, 0.95f, t));
            Rgba sky = mix(rgb(70, 120, 200), hazeColour(), std::pow(t, 1.6f));
            return Sample{mix(sky, rgb(250, 250, 250), std::min(1.0f, cloud)), 0};
        };
    if (name == "marca")
        return [=](float, float v) {
            bool red = static_cast<int>(v * 8) % 2 == 0;
            return Sample{red ? rgb(200, 30, 30) : rgb(240, 240, 240), red ? 0.0f : 1.0f};
        };
    if (name == "ferro")
        return [=](float u, float v) {
            float g = fbm(u, v, 16, 3);
            return Sample{tint(rgb(55, 58, 62), g), g * 0.2f};
        };
    if (name == "betao")
        return [=](float u, float v) {
            float seam =
                (std::fmod(u * 2, 1.0f) < 0.02f || std::fmod(v * 2, 1.0f) < 0.02f) ? 0.0f : 1.0f;
            float g = fbm(u, v, 16, 4);
            return Sample{shade(rgb(160, 160, 158), (0.85f + 0.2f * g) * (0.7f + 0.3f * seam)),
                          seam};
        };
    return [=](float u, float v) {
        float g = fbm(u, v, 8);
        return Sample{tint(rgb(128, 128, 128), g), g};
    };
}

// Iron bars on a transparent background: the grate is drawn alpha-tested.
Sample grate(float u, float v) {
    float bu = std::fmod(u * 6, 1.0f), bv = std::fmod(v * 6, 1.0f);
    bool bar = bu < 0.16f || bv < 0.1f;
    // The gaps have alpha 0, so this texture needs a file format that keeps alpha; the palette
    // names it grade.png.
    return Sample{bar ? rgb(35, 35, 38, 255) : rgb(0, 0, 0, 0), bar ? 1.0f : 0.0f};
}

// Takes slopes from the neighbours on both sides, wrapping at the edges so the normal map tiles
// like its texture. Flat ground gives (127, 127, 255). Red takes the negated slope and green the
// plain one, so green points against the direction in which y grows.
Image normalMapOf(const std::vector<float>& height, int size, float strength) {
    Image out(size, size);
    auto at = [&](int x, int y) { return height[((y + size) % size) * size + (x + size) % size]; };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (at(x + 1, y) - at(x - 1, y)) * strength;
            float dy = (at(x, y + 1) - at(x, y - 1)) * strength;
            float len = std::sqrt(dx * dx + dy * dy + 1);
            out.set(x, y,
                    rgb(static_cast<int>((-dx / len * 0.5f + 0.5f) * 255),
                        static_cast<int>((dy / len * 0.5f + 0.5f) * 255),
                        static_cast<int>((1 / len * 0.5f + 0.5f) * 255)));
        }
    return out;
}

std::string stem(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

}  // namespace

// Straight up gives 0, 45 degrees 0.21, the horizon 0.42 and straight down 0.5, which just touches
// the image's edge. Elevations beyond a right angle are clamped.
float skyTextureRadius(float elevation) {
    if (elevation >= 0) return kSkyHorizonRadius * (1 - std::min(1.0f, elevation / kHalfPi));
    return kSkyHorizonRadius + (0.5f - kSkyHorizonRadius) * std::min(1.0f, -elevation / kHalfPi);
}

// The scene writer forms the same name for the scene file, so the two rules must change together.
// A name without a dot throws.
std::string normalMapFileName(const std::string& fileName) {
    std::size_t dot = fileName.rfind('.');
    return fileName.substr(0, dot) + "-NM" + fileName.substr(dot);
}

TexturePair makeTexture(const std::string& fileName, int size, unsigned seed) {
    std::string name = stem(fileName);
    // The name is part of the seed, so textures made with one seed still differ. std::hash may
    // vary between standard libraries, and the pictures with it.
    Noise noise(seed * 31u + static_cast<unsigned>(std::hash<std::string>()(name)));
    Pattern pattern = name == "grade" ? Pattern(grate) : patternFor(name, noise);
    TexturePair pair{Image(size, size), Image(1, 1)};
    std::vector<float> height(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Sample s = pattern((x + 0.5f) / size, (y + 0.5f) / size);
            pair.colour.set(x, y, s.colour);
            height[static_cast<std::size_t>(y) * size + x] = s.height;
        }
    // Runs after the loop because each normal needs its neighbours' heights. Steps between pixels
    // shrink as the image grows, so the strength grows with size: 16 at 512 pixels, 32 at 1024.
    pair.normalMap = normalMapOf(height, size, size / 32.0f);
    return pair;
}

Image makeCaustics(int size, unsigned seed) {
    Noise noise(seed + 101);
    Image out(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            // Bends the coordinates a little so the cell borders look wavy. The shift of 17 reads
            // other noise for the second axis, and the wrap below brings the result back into [0,
            // 1).
            float wu = u + 0.04f * (noise.fractal(u * 4, v * 4, 3, 4) - 0.5f);
            float wv = v + 0.04f * (noise.fractal(u * 4 + 17, v * 4, 3, 4) - 0.5f);
            wu -= std::floor(wu);
            wv -= std::floor(wv);
            Cells c = cellular(noise, wu, wv, 8);
            // Brightest on the cell borders, where the difference is 0 and the level reaches 255.
            // A difference of 0.25 gives about 0.105, so level 57, and cell middles fall towards
            // 30.
            float line = std::exp(-(c.f2 - c.f1) * 9);
            int level = static_cast<int>(255 * std::min(1.0f, 0.12f + line));
            out.set(x, y, rgb(level, level, level));
        }
    return out;
}

}  // namespace towngen
