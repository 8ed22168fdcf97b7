#pragma once

#include <cmath>
#include <functional>

#include "render/vertexdata.h"

namespace detailtest {

using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;
using zelvanor::render::IndexList;

// A grid of side × side unit squares in x and z, its height given by height(x, z); each
// vertex shared by the squares around it, as smooth ground is.
struct Grid {
    AttributeList positions;
    IndexList indices;
};

inline Grid grid(int side, const std::function<float(float, float)>& height) {
    Grid g;
    const int row = side + 1;
    for (int z = 0; z < row; ++z) {
        for (int x = 0; x < row; ++x) g.positions.emplace_back(float(x), height(x, z), float(z));
    }
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const unsigned a = z * row + x, b = a + 1, c = a + row, d = c + 1;
            g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
        }
    }
    return g;
}

inline float flat(float, float) {
    return 0.0f;
}

inline float bumpy(float x, float z) {
    return 0.5f * std::sin(x * 0.7f) * std::cos(z * 0.5f);
}

}  // namespace detailtest
