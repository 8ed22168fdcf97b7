#pragma once

#include <string>

#include "math/vec3.h"
#include "math/vec4.h"

namespace zelvanor {
namespace scene {

// A light of the scene; the renderer binds it to an OpenGL light and records which one.
struct Light {
    std::string name = "default";
    math::Vec3 position;
    math::Vec3 direction;
    math::Vec4 colour;
    int glIndex = -1;  // -1 while not bound
    int kind = 0;      // 0 directional (placed by its direction), otherwise positional
};

}  // namespace scene
}  // namespace zelvanor
