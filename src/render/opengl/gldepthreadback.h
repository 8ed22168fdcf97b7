#pragma once

#include <cstdint>
#include <vector>

#include "math/mat4.h"
#include "math/vec3.h"
#include "render/depthtiles.h"
#include "render/occlusionqueries.h"

namespace zelvanor {
namespace render {

// Occlusion tests answered on the CPU from the frame's depth read back: a software rasteriser
// rasterises a query's box at the cost of the pixels it covers. The boxes of a batch are
// answered together at the first result taken, from one read of the part of the depth they
// cover, read again only after something was drawn or for boxes outside the part read. A
// multisampled depth cannot be read: every box then shows.
class GLDepthReadback : public IOcclusionQueries {
public:
    enum class Answers {
        // At the first result taken: the culler's tests within the frame.
        whenTaken,
        // At endBoxes, from a fresh read: answers taken a frame later, after the depth they were
        // asked against is cleared.
        atEnd,
    };

    explicit GLDepthReadback(Answers answers = Answers::whenTaken)
        : answeredAtEnd(answers == Answers::atEnd) {}
    void depthChanged() override { stale = true; }
    void beginBoxes() override;
    unsigned queryBox(const geometry::IBoundingVolume& box) override;
    void endBoxes() override;
    bool takeResult(unsigned handle) override;

private:
    struct Asked {
        unsigned handle;
        DepthTiles::ProjectedBox projected;
    };

    unsigned freeHandle(bool shows);
    void answerAsked();
    // False when the depth cannot be read.
    bool readDepth(const DepthTiles::Region& region);

    bool answeredAtEnd;
    bool stale = true;
    bool readable = false;
    int viewport[4] = {0, 0, 0, 0};
    DepthTiles tiles;
    math::Mat4 viewProjection;
    math::Vec3 eye;
    std::vector<Asked> asked;
    // The pixels the boxes asked cover.
    int left = 0, bottom = 0, right = 0, top = 0;
    std::vector<bool> answers;
    std::vector<unsigned> unused;
};

}  // namespace render
}  // namespace zelvanor
