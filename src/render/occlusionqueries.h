#pragma once

#include <memory>

namespace zelvanor {
namespace geometry {
class IBoundingVolume;
}

namespace render {

// Hardware occlusion queries on boxes: whether any sample of a box would pass the depth test
// against what has been drawn so far, found without drawing the box.
class IOcclusionQueries {
public:
    virtual ~IOcclusionQueries() = default;
    // Boxes are drawn invisibly from here to endBoxes, with the matrices current at the call.
    virtual void beginBoxes() = 0;
    // Something was drawn since the last boxes: an answer kept from the depth before is stale.
    virtual void depthChanged() {}
    // Starts the query of one box (slightly enlarged, so that a surface lying on the box's face
    // still counts); the handle names it until its result is taken.
    virtual unsigned queryBox(const geometry::IBoundingVolume& box) = 0;
    virtual void endBoxes() = 0;
    // Whether any sample of the box passed; waits for the answer and frees the handle.
    virtual bool takeResult(unsigned handle) = 0;
};

// Needs a current OpenGL context.
std::unique_ptr<IOcclusionQueries> createOcclusionQueries();

}  // namespace render
}  // namespace zelvanor
