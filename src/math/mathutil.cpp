/*
 * Converts angles in double precision before narrowing to float, and compares floats by absolute
 * difference, so NaN equals nothing.
 */
#include "math/mathutil.h"

#include <cmath>

namespace zelvanor {
namespace math {

float degreesToRadians(double degrees) {
    return static_cast<float>(degrees * kDegreesToRadians);
}

bool equals(float a, float b, float tolerance) {
    const float limit = tolerance < 0.0f ? kEpsilon : tolerance;
    return std::fabs(a - b) <= limit;
}

}  // namespace math
}  // namespace zelvanor
