#pragma once

#include <string>

#include "math/vec3.h"

// The number and JSON forms the "info" reports share.
namespace orvantprep {

// Shortest form that reads back as the same float.
std::string number(float value);
std::string jsonString(const std::string& text);
std::string jsonPoint(const zelvanor::math::Vec3& p);
// "min (x, y, z) max (x, y, z)"
std::string textBounds(const zelvanor::math::Vec3& min, const zelvanor::math::Vec3& max);

}  // namespace orvantprep
