#pragma once

#include <cstdint>

namespace towngen {

// Deterministic value noise: the same seed and coordinates always give the same values, so a
// town is reproducible from its seed.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed(seed) {}

    // Hash of an integer lattice point to [0, 1).
    float lattice(int x, int y) const;
    // Smooth value noise in [0, 1); with period > 0 it repeats every period units in x and y.
    float value(float x, float y, int period = 0) const;
    // Sum of octaves, normalised to [0, 1); each octave doubles the frequency (and the period).
    float fractal(float x, float y, int octaves, int period = 0) const;

private:
    std::uint32_t seed;
};

// A small deterministic generator for layout choices.
class Random {
public:
    explicit Random(std::uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {}
    std::uint32_t next();
    // Uniform in [lo, hi).
    float uniform(float lo, float hi);
    int range(int lo, int hi);  // lo..hi inclusive

private:
    std::uint32_t state;
};

}  // namespace towngen
