#pragma once

#include "math/vec3.h"
#include "math/vec4.h"

namespace zelvanor {

// The window rectangle a scene camera draws into (x and y used) and its clear colour.
class Viewport {
public:
    const math::Vec3& getOrigin() const { return origin; }
    void setOrigin(float x, float y) { origin.set(x, y, 0.0f); }
    const math::Vec3& getSize() const { return size; }
    void setSize(float width, float height) { size.set(width, height, 0.0f); }
    const math::Vec4& getBackground() const { return background; }
    void setBackground(const math::Vec4& colour) { background = colour; }

private:
    math::Vec3 origin;
    math::Vec3 size;
    math::Vec4 background;
};

}  // namespace zelvanor
