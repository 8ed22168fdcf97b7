#pragma once

#include <cstdint>
#include <vector>

namespace zelvanor {
class Engine;
namespace render {
class LiSPSMAlgorithm;
}
}  // namespace zelvanor

namespace orvantbench {

// Switches the render algorithm's occlusion culling (on by default).
void setOcclusionCulling(bool on);

// Holds the process clock still for each tour frame, keeps the frame's image, draws the same
// view again without occlusion culling and detail levels and counts the pixels that differ:
// culling must leave out only what the image does not show, and a simplified copy may move
// nothing by more than a pixel.
class ImageCheck {
public:
    ImageCheck(int width, int height);

    bool isReady() const { return algorithm != nullptr; }
    // The moment of the next frame, held for both of its draws.
    void holdClockForNextFrame();
    // Reads back the frame just drawn, before it is presented.
    void keepDrawnImage();
    // Share of the pixels (0-1) that differ in the same frame drawn without culling and detail
    // levels.
    double differingShare(zelvanor::Engine& engine);
    void release();

private:
    void readBack(std::vector<std::uint8_t>& image) const;

    int width;
    int height;
    int frame = 0;
    zelvanor::render::LiSPSMAlgorithm* algorithm = nullptr;
    std::vector<std::uint8_t> drawn;
    std::vector<std::uint8_t> unculled;
};

}  // namespace orvantbench
