#pragma once

#include <cfloat>

namespace zelvanor {
namespace math {

// Default tolerance of every tolerant comparison.
constexpr float kEpsilon = FLT_EPSILON;

// pi / 180, in double precision.
constexpr double kDegreesToRadians = 0.017453292519943295;

// float(degrees * kDegreesToRadians).
float degreesToRadians(double degrees);

// |a - b| <= tolerance; a negative tolerance stands for kEpsilon.
bool equals(float a, float b, float tolerance = -1.0f);

}  // namespace math
}  // namespace zelvanor
