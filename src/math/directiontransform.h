#pragma once

#include <cstddef>
#include <vector>

#include "math/mat4.h"
#include "math/vec3.h"

namespace zelvanor {
namespace math {

// The matrix that keeps normals, tangents and binormals at right angles to surfaces whose
// positions m transforms: the inverse transpose of m's upper 3x3 (no translation), scaled by a
// positive factor. It stays usable for a singular m, where a true inverse does not exist.
Mat4 directionMatrix(const Mat4& m);

// Turns every direction with directionMatrix(m) and renormalises it; zero vectors stay zero.
void transformDirections(const Mat4& m, Vec3* directions, std::size_t count);
inline void transformDirections(const Mat4& m, std::vector<Vec3>& directions) {
    transformDirections(m, directions.data(), directions.size());
}

}  // namespace math
}  // namespace zelvanor
