#pragma once

#include <vector>

#include "math/vec3.h"
#include "render/occlusionqueries.h"

namespace zelvanor {
namespace render {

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
    // Taken from the modelview matrix at beginBoxes.
    math::Vec3 eye;
};

}  // namespace render
}  // namespace zelvanor
