/*
 * Supplies repeatable pseudo-random numbers in two forms. Noise has no running state: value()
 * blends four hashed lattice corners and fractal() adds octaves of it, so lookups may come in any
 * order. Random advances one state word per draw, so an added or reordered draw shifts the ones
 * after it.
 */
#include "noise.h"

#include <cmath>

namespace towngen {
namespace {

std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

int wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder takes the sign of v: with period 8, -1 stays -1 and is moved to 7, so tiling
    // continues across zero.
    int r = v % period;
    return r < 0 ? r + period : r;
}

float fade(float t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

float Noise::lattice(int x, int y) const {
    std::uint32_t h = hash(static_cast<std::uint32_t>(x) * 73856093u ^
                           static_cast<std::uint32_t>(y) * 19349663u ^ hash(seed));
    // 24 bits fit a float exactly, so the quotient cannot round up to 1.
    return (h & 0xffffff) / 16777216.0f;
}

float Noise::value(float x, float y, int period) const {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = fade(x - x0), fy = fade(y - y0);
    float a = lattice(wrap(x0, period), wrap(y0, period));
    float b = lattice(wrap(x0 + 1, period), wrap(y0, period));
    float c = lattice(wrap(x0, period), wrap(y0 + 1, period));
    float d = lattice(wrap(x0 + 1, period), wrap(y0 + 1, period));
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Noise::fractal(float x, float y, int octaves, int period) const {
    float sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int i = 0; i < octaves; ++i) {
        int p = period > 0 ? period * static_cast<int>(frequency) : 0;
        sum += value(x * frequency, y * frequency, p) * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2;
    }
    return sum / total;
}

std::uint32_t Random::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float Random::uniform(float lo, float hi) {
    return lo + (hi - lo) * ((next() & 0xffffff) / 16777216.0f);
}

int Random::range(int lo, int hi) {
    // hi must not be below lo. range(26, 44) takes next() modulo 19 and adds 26.
    return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1));
}

}  // namespace towngen
