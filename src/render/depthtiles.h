#pragma once

#include <cstdint>
#include <vector>

#include "math/mat4.h"
#include "math/vec3.h"

namespace zelvanor {
namespace render {

// A drawn frame's depth, with the farthest depth of each tile, against which boxes are tested on
// the CPU as an occlusion query tests them on the GPU: a box shows where a pixel centre its
// faces turned to the eye cover is not farther than the depth there. Tiles whose farthest depth
// is nearer than the face everywhere over them are passed over whole. The test never hides a box
// that the GPU's depth test would pass.
class DepthTiles {
public:
    static constexpr int kTile = 8;
    // Tiles of coarse tiles, for an early answer on boxes that are wholly hidden.
    static constexpr int kCoarse = 8;

    // A rectangle of pixels of the view, from its lower left corner.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        bool contains(const Region& other) const;
    };

    // One face of a box turned to the eye, cut by the near plane, in window coordinates.
    struct Face {
        double x0, y0, x1, y1;
        double nearest;
        // Depth over the face's plane: z0 + a x + b y; none for a face seen edge on.
        bool hasPlane;
        double z0, a, b;
        // The outline's edges, each x ex + y ey + e0 >= 0 within and in pixels from the edge.
        int edgeCount;
        double ex[5], ey[5], e0[5];
        bool covers(double x, double y) const;
    };

    // A box's faces turned to the eye, as drawn in a view of the given size, and where the near
    // plane cuts it within the view.
    struct ProjectedBox {
        Face faces[7];
        int faceCount = 0;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300, nearest = 1e300;
        // The pixels whose centres the faces could cover, cut to the view.
        Region pixels(int viewWidth, int viewHeight) const;
        // Counts the face just written at faces[faceCount] in.
        void addLastFace();
    };

    // viewProjection is the projection times the modelview matrix the box is drawn with; eye is
    // where that modelview puts the eye in the box's space.
    static ProjectedBox project(const math::Mat4& viewProjection, const math::Vec3& eye,
                                int viewWidth, int viewHeight, const math::Vec3& lo,
                                const math::Vec3& hi);

    // Room for the depths of a region of the view as OpenGL reads them out as GL_UNSIGNED_INT
    // (d stands for the window depth d / (2^32 - 1)), row after row from the bottom up, to be
    // filled before reduce. Kept so, a read needs no pass of its own to convert it.
    std::uint32_t* depthOf(const Region& region);
    // A window depth in [0, 1] in that form, as a 24-bit depth buffer holds it, and back.
    static std::uint32_t storedDepth(double unit);
    static float unitDepth(std::uint32_t stored) { return depthSteps(stored) / kDepthSteps; }
    // The top 24 bits, which floats hold exactly; as a signed integer they convert in vector
    // instructions.
    static float depthSteps(std::uint32_t stored) {
        return static_cast<float>(static_cast<std::int32_t>(stored >> 8));
    }
    static constexpr float kDepthSteps = 16777215.0f;
    void reduce();
    const Region& region() const { return covered; }

    // Whether the box, whose pixels lie within the region, could pass a depth test.
    bool boxShows(const ProjectedBox& box) const;

private:
    struct Rect {
        double x0, y0, x1, y1;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };

    // The part of the region whose pixel centres could fall in [x0, x1] x [y0, y1], in the
    // region's own coordinates.
    Rect pixelsAround(double x0, double y0, double x1, double y1) const;
    bool coarselyHidden(const Rect& rect, double nearest) const;
    bool faceShows(const Face& face) const;
    bool tilePixelsShow(int tx, int ty, const Rect& rect, const Face& face, double z0) const;

    Region covered;
    int tilesX = 0;
    int tilesY = 0;
    int coarseX = 0;
    int coarseY = 0;
    std::vector<std::uint32_t> depth;
    std::vector<float> farthest;
    std::vector<float> coarseFarthest;
    std::vector<float> band;
};

}  // namespace render
}  // namespace zelvanor
