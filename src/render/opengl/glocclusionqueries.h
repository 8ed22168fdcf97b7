#pragma once

#include <vector>

#include "math/mat4.h"
#include "math/vec3.h"
#include "render/occlusionqueries.h"

namespace zelvanor {
namespace geometry {
class IBoundingVolume;
}

namespace render {

// A box pushed out a little, relative to its size and at least by a fixed amount: a wall lying on
// its box's face must not hide its own box by depth rounding.
void grownBox(const geometry::IBoundingVolume& box, math::Vec3& lo, math::Vec3& hi);

// Where the eye of the current modelview matrix stands in the boxes' space.
math::Vec3 currentEye();
// The current projection times the current modelview matrix.
math::Mat4 currentViewProjection();

// Occlusion queries as OpenGL query objects counting any passed sample, kept in a pool.
class GLOcclusionQueries : public IOcclusionQueries {
public:
    GLOcclusionQueries() = default;
    ~GLOcclusionQueries() override;
    GLOcclusionQueries(const GLOcclusionQueries&) = delete;
    GLOcclusionQueries& operator=(const GLOcclusionQueries&) = delete;

    void beginBoxes() override;
    unsigned queryBox(const geometry::IBoundingVolume& box) override;
    void endBoxes() override;
    bool takeResult(unsigned handle) override;

private:
    unsigned freeQuery();

    std::vector<unsigned> all;
    std::vector<unsigned> unused;
    // Taken from the matrices at beginBoxes.
    math::Vec3 eye;
    math::Mat4 viewProjection;
};

}  // namespace render
}  // namespace zelvanor
