#pragma once

#include <cfloat>

namespace zelvanor {
namespace math {

// Default tolerance of every tolerant comparison.
constexpr float kEpsilon = FLT_EPSILON;

// float(degrees * pi / 180), with the constant kept in double precision.
float degreesToRadians(double degrees);

// |a - b| <= tolerance; a negative tolerance stands for kEpsilon.
bool equals(float a, float b, float tolerance = -1.0f);

}  // namespace math
}  // namespace zelvanor
