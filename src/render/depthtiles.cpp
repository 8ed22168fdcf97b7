/*
 * Decides on the CPU whether a box could pass the depth test against a frame already drawn. The
 * depths go into the buffer that depthOf returns, and reduce then folds them into a maximum for
 * each tile and each coarse tile; boxShows reads all three levels, so reduce must follow each
 * refill. Separately, project turns a box into window-space faces with a depth plane and outline
 * edges, plus a flat face where the near plane cuts it. boxShows goes from cheap to costly: coarse
 * tiles for the whole box, then tiles for each face, then single pixels. Doubtful cases count as
 * showing.
 */
#include "render/depthtiles.h"

#include <algorithm>
#include <cmath>

#include "render/boxfaces.h"

namespace zelvanor {
namespace render {
namespace {

// Covers the rounding of a stored depth (24 bits) and of the corners' projection.
constexpr double kDepthSlack = 1.0 / (1 << 20);

// The part of a face in front of the near plane (z >= -w in clip space): at most five corners.
int clipByNear(const ClipPoint* in, ClipPoint* out) {
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const ClipPoint& p = in[i];
        const ClipPoint& q = in[(i + 1) % 4];
        const double dp = p.z + p.w;
        const double dq = q.z + q.w;
        // Each edge gives its start if that is in front, then its crossing if it has one. A quad
        // with one corner behind keeps three corners and gains two crossings, which makes five.
        if (dp >= 0.0) out[count++] = p;
        if ((dp >= 0.0) != (dq >= 0.0)) {
            const double t = dp / (dp - dq);
            out[count++] = ClipPoint{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y),
                                     p.z + t * (q.z - p.z), p.w + t * (q.w - p.w)};
        }
    }
    return count;
}

// x and y are in pixels of the view from its lower left, z is the window depth, 0 at the near
// plane and 1 at the far plane.
struct WindowPoint {
    double x, y, z;
};

// Depth over a flat polygon is affine in window x and y; its plane by Newell's method, which
// stands any number of corners.
void fitPlane(const WindowPoint* points, int count, DepthTiles::Face& face) {
    double nx = 0.0, ny = 0.0, nz = 0.0, cx = 0.0, cy = 0.0, cz = 0.0;
    for (int i = 0; i < count; ++i) {
        const WindowPoint& p = points[i];
        const WindowPoint& q = points[(i + 1) % count];
        nx += (p.y - q.y) * (p.z + q.z);
        ny += (p.z - q.z) * (p.x + q.x);
        nz += (p.x - q.x) * (p.y + q.y);
        cx += p.x;
        cy += p.y;
        cz += p.z;
    }
    // Seen edge on, the normal has almost no z part and the slopes below would blow up. The test
    // is relative, so it does not depend on the face's size, and a face shrunk to a point fails it
    // too, as 0 > 0 is false.
    face.hasPlane = std::abs(nz) > 1e-9 * (std::abs(nx) + std::abs(ny));
    if (!face.hasPlane) return;
    // The normal's length and sign cancel in these ratios, so the corners may run either way
    // round. The plane is then set through the average of the corners.
    face.a = -nx / nz;
    face.b = -ny / nz;
    face.z0 = cz / count - face.a * cx / count - face.b * cy / count;
}

// Pixel centres this close outside an edge still count, against rounding.
constexpr double kEdgeSlack = 1e-3;

void fitEdges(const WindowPoint* points, int count, DepthTiles::Face& face) {
    double area = 0.0;
    for (int i = 0; i < count; ++i) {
        const WindowPoint& p = points[i];
        const WindowPoint& q = points[(i + 1) % count];
        area += p.x * q.y - q.x * p.y;
    }
    // Corners may run clockwise or not, depending on the face and the view. The sign of the area
    // turns the edge normals inward in both cases.
    const double turn = area < 0.0 ? -1.0 : 1.0;
    face.edgeCount = 0;
    for (int i = 0; i < count; ++i) {
        const WindowPoint& p = points[i];
        const WindowPoint& q = points[(i + 1) % count];
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // A corner exactly on the near plane can come out of the clipping twice, and the edge
        // between the copies has no direction to divide by.
        if (length == 0.0) continue;
        const int e = face.edgeCount++;
        // A unit normal makes the edge value a distance in pixels. In a counterclockwise square
        // the edge from (0, 0) to (4, 0) gives ex = 0, ey = 1, e0 = 0, so the point (2, 1) lies 1
        // pixel inside.
        face.ex[e] = -turn * dy / length;
        face.ey[e] = turn * dx / length;
        face.e0[e] = -(face.ex[e] * p.x + face.ey[e] * p.y);
    }
}

// False for a face wholly behind the near plane or past the far plane.
bool projectFace(const ClipPoint* corners, int viewWidth, int viewHeight, DepthTiles::Face& face) {
    ClipPoint clipped[5];
    const int count = clipByNear(corners, clipped);
    if (count < 3) return false;
    WindowPoint points[5];
    face.x0 = face.y0 = face.nearest = 1e300;
    face.x1 = face.y1 = -1e300;
    for (int i = 0; i < count; ++i) {
        const ClipPoint& c = clipped[i];
        // Only a projection without perspective depth reaches here with w at 0: assume the
        // worst, a face over the whole view at the nearest depth.
        if (!(c.w > 0.0)) {
            // The whole face is replaced, since earlier corners may already have narrowed its
            // bounds. With no edges it covers every point, and the huge upper ends are cut down
            // later by pixels and pixelsAround.
            face =
                DepthTiles::Face{0.0, 0.0, 1e300, 1e300, 0.0, false, 0.0, 0.0, 0.0, 0, {}, {}, {}};
            return true;
        }
        WindowPoint& p = points[i];
        p = WindowPoint{(c.x / c.w + 1.0) * 0.5 * viewWidth, (c.y / c.w + 1.0) * 0.5 * viewHeight,
                        (c.z / c.w + 1.0) * 0.5};
        face.x0 = std::min(face.x0, p.x);
        face.y0 = std::min(face.y0, p.y);
        face.x1 = std::max(face.x1, p.x);
        face.y1 = std::max(face.y1, p.y);
        face.nearest = std::min(face.nearest, p.z);
    }
    // Only a face whose nearest corner is past the far plane is dropped. One that is partly past
    // it stays whole, which can only make the box show more readily.
    if (face.nearest > 1.0) return false;
    fitPlane(points, count, face);
    fitEdges(points, count, face);
    return true;
}

// Stored depths are folded as their steps, and a tile's maximum divided as unitDepth divides.
float foldable(std::uint32_t stored) {
    return DepthTiles::depthSteps(stored);
}

float foldable(float unit) {
    return unit;
}

// The pointer only selects the overload: integer depths are folded as steps and divided once for
// each tile, while maxima from an earlier pass are already in [0, 1].
float stepsOf(const std::uint32_t*) {
    return DepthTiles::kDepthSteps;
}

float stepsOf(const float*) {
    return 1.0f;
}

// In runs of a fixed length, which the compiler turns into vector instructions.
template <typename T>
void startBand(const T* __restrict row, int width, float* __restrict folded) {
    // The first row of a band overwrites the maxima instead of joining them, so nothing left from
    // the band before can leak in.
    constexpr int kRun = 8;
    int x = 0;
    for (; x + kRun <= width; x += kRun) {
        for (int k = 0; k < kRun; ++k) folded[x + k] = foldable(row[x + k]);
    }
    for (; x < width; ++x) folded[x] = foldable(row[x]);
}

// The __restrict promise holds because the band is a vector of its own, apart from both the pixels
// and the tile maxima.
template <typename T>
void foldRow(const T* __restrict row, int width, float* __restrict folded) {
    constexpr int kRun = 8;
    int x = 0;
    for (; x + kRun <= width; x += kRun) {
        for (int k = 0; k < kRun; ++k) {
            folded[x + k] = std::max(folded[x + k], foldable(row[x + k]));
        }
    }
    for (; x < width; ++x) folded[x] = std::max(folded[x], foldable(row[x]));
}

// Each band of `tile` rows is folded into one row of maxima first, so that the inner loop runs
// along whole rows rather than `tile` values at a time.
template <typename T>
void reduceRows(const T* depth, int width, int height, int tile, int tilesX,
                std::vector<float>& band, std::vector<float>& out) {
    band.resize(static_cast<std::size_t>(width));
    float* folded = band.data();
    const float steps = stepsOf(depth);
    for (int y0 = 0; y0 < height; y0 += tile) {
        // The last band may be short: a height of 20 with tiles of 8 gives rows 0 to 7, 8 to 15
        // and 16 to 19.
        const int y1 = std::min(height, y0 + tile);
        startBand(depth + static_cast<std::size_t>(y0) * width, width, folded);
        for (int y = y0 + 1; y < y1; ++y) {
            foldRow(depth + static_cast<std::size_t>(y) * width, width, folded);
        }
        float* tiles = out.data() + static_cast<std::size_t>(y0 / tile) * tilesX;
        for (int x0 = 0; x0 < width; x0 += tile) {
            const int x1 = std::min(width, x0 + tile);
            tiles[x0 / tile] = *std::max_element(folded + x0, folded + x1) / steps;
        }
    }
}

}  // namespace

// The outline is convex, so a point is inside when no edge has it outside. A face without edges
// covers everything.
bool DepthTiles::Face::covers(double x, double y) const {
    for (int e = 0; e < edgeCount; ++e) {
        if (x * ex[e] + y * ey[e] + e0[e] < -kEdgeSlack) return false;
    }
    return true;
}

bool DepthTiles::Region::contains(const Region& other) const {
    return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
           other.y + other.height <= y + height;
}

namespace {

// The near plane's cut through a box within the view, as a face at the nearest depth.
bool projectNearCut(const ClipPoint (&corners)[8], int viewWidth, int viewHeight,
                    DepthTiles::Face& face) {
    NearCut cut;
    if (!nearPlaneCut(corners, cut) || !cut.inView()) return false;
    // Without a plane, faceShows goes by the tiles alone, and depth 0 is not behind any stored
    // depth. The box therefore shows as soon as this rectangle reaches the region.
    face = DepthTiles::Face{(cut.x0 + 1.0) * 0.5 * viewWidth,
                            (cut.y0 + 1.0) * 0.5 * viewHeight,
                            (cut.x1 + 1.0) * 0.5 * viewWidth,
                            (cut.y1 + 1.0) * 0.5 * viewHeight,
                            0.0,
                            false,
                            0.0,
                            0.0,
                            0.0,
                            0,
                            {},
                            {},
                            {}};
    return true;
}

// Corners close to the eye's plane project very far out: clamped before they become pixels.
int clampedPixel(double x, int limit) {
    return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(limit)));
}

}  // namespace

DepthTiles::Region DepthTiles::ProjectedBox::pixels(int viewWidth, int viewHeight) const {
    // Without faces the bounds still hold their reversed starting values, which describe no
    // rectangle.
    if (faceCount == 0) return Region{};
    // One pixel of margin is left on each side: x0 = 10.3 and x1 = 20.2 give left 9 and right 22,
    // so a width of 13.
    const int left = clampedPixel(std::floor(x0) - 1.0, viewWidth);
    const int bottom = clampedPixel(std::floor(y0) - 1.0, viewHeight);
    const int right = clampedPixel(std::ceil(x1) + 1.0, viewWidth);
    const int top = clampedPixel(std::ceil(y1) + 1.0, viewHeight);
    if (left >= right || bottom >= top) return Region{};
    return Region{left, bottom, right - left, top - bottom};
}

DepthTiles::ProjectedBox DepthTiles::project(const math::Mat4& viewProjection,
                                             const math::Vec3& eye, int viewWidth, int viewHeight,
                                             const math::Vec3& lo, const math::Vec3& hi) {
    ClipPoint corners[8];
    boxClipCorners(viewProjection, lo, hi, corners);
    ProjectedBox box;
    // At most three faces are seen from outside and six from inside, so with the near cut the
    // seven slots are enough.
    const unsigned seen = boxFacesSeenFrom(eye, lo, hi);
    for (int f = 0; f < 6; ++f) {
        if (!(seen & (1u << f))) continue;
        const int* around = kBoxFaceCorners[f];
        const ClipPoint quad[4] = {corners[around[0]], corners[around[1]], corners[around[2]],
                                   corners[around[3]]};
        // A rejected face does not raise faceCount, so the next one overwrites whatever was left
        // in its slot.
        if (projectFace(quad, viewWidth, viewHeight, box.faces[box.faceCount])) box.addLastFace();
    }
    if (projectNearCut(corners, viewWidth, viewHeight, box.faces[box.faceCount])) {
        box.addLastFace();
    }
    return box;
}

void DepthTiles::ProjectedBox::addLastFace() {
    const Face& face = faces[faceCount++];
    x0 = std::min(x0, face.x0);
    y0 = std::min(y0, face.y0);
    x1 = std::max(x1, face.x1);
    y1 = std::max(y1, face.y1);
    nearest = std::min(nearest, face.nearest);
}

std::uint32_t DepthTiles::storedDepth(double unit) {
    // The low byte stays zero, as depthSteps drops it: 1.0 becomes 16777215 steps, stored as
    // 0xffffff00.
    return static_cast<std::uint32_t>(std::lround(std::clamp(unit, 0.0, 1.0) * kDepthSteps)) << 8;
}

std::uint32_t* DepthTiles::depthOf(const Region& region) {
    // The tile maxima still describe the previous contents until reduce runs. A later call may
    // move the buffer, so the returned pointer should not be kept across calls.
    covered = region;
    const std::size_t count = static_cast<std::size_t>(region.width) * region.height;
    // Grown only: every value of the region is written before reduce reads it.
    if (depth.size() < count) depth.resize(count);
    return depth.data();
}

void DepthTiles::reduce() {
    // Rounded up so that a partial tile at the edge counts: a width of 20 gives 3 tiles.
    tilesX = (covered.width + kTile - 1) / kTile;
    tilesY = (covered.height + kTile - 1) / kTile;
    farthest.resize(static_cast<std::size_t>(tilesX) * tilesY);
    reduceRows(depth.data(), covered.width, covered.height, kTile, tilesX, band, farthest);
    coarseX = (tilesX + kCoarse - 1) / kCoarse;
    coarseY = (tilesY + kCoarse - 1) / kCoarse;
    coarseFarthest.resize(static_cast<std::size_t>(coarseX) * coarseY);
    // The second pass folds the maxima of the first, so it must come after it. A coarse tile spans
    // 64 pixels each way.
    reduceRows(farthest.data(), tilesX, tilesY, kCoarse, coarseX, band, coarseFarthest);
}

DepthTiles::Rect DepthTiles::pixelsAround(double x0, double y0, double x1, double y1) const {
    // Moves the rectangle to the region's origin, widens it by a pixel and cuts it to the region.
    // With the region at x = 100, an x0 of 130.5 becomes 29.5. A rectangle wholly outside ends
    // with its sides crossed, which empty reports.
    return Rect{std::max(0.0, x0 - covered.x - 1.0), std::max(0.0, y0 - covered.y - 1.0),
                std::min(static_cast<double>(covered.width), x1 - covered.x + 1.0),
                std::min(static_cast<double>(covered.height), y1 - covered.y + 1.0)};
}

bool DepthTiles::coarselyHidden(const Rect& rect, double nearest) const {
    const int span = kTile * kCoarse;
    // rect.x1 may equal the region's width: at 128 the division gives 2, one past the last of two
    // coarse tiles.
    const int cx1 = std::min(coarseX - 1, static_cast<int>(rect.x1) / span);
    const int cy1 = std::min(coarseY - 1, static_cast<int>(rect.y1) / span);
    for (int cy = static_cast<int>(rect.y0) / span; cy <= cy1; ++cy) {
        for (int cx = static_cast<int>(rect.x0) / span; cx <= cx1; ++cx) {
            // The box's nearest depth bounds all its faces, so one coarse tile reaching that far
            // is enough to need the finer tests.
            if (nearest - kDepthSlack <= coarseFarthest[cy * coarseX + cx]) return false;
        }
    }
    return true;
}

// z0 is the plane's depth at the region's own origin.
bool DepthTiles::tilePixelsShow(int tx, int ty, const Rect& rect, const Face& face,
                                double z0) const {
    const int x0 = std::max(tx * kTile, static_cast<int>(std::floor(rect.x0)));
    const int x1 =
        std::min({(tx + 1) * kTile, covered.width, static_cast<int>(std::ceil(rect.x1))});
    const int y0 = std::max(ty * kTile, static_cast<int>(std::floor(rect.y0)));
    const int y1 =
        std::min({(ty + 1) * kTile, covered.height, static_cast<int>(std::ceil(rect.y1))});
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* row = depth.data() + static_cast<std::size_t>(y) * covered.width;
        const double rowDepth = z0 + face.b * (y + 0.5);
        for (int x = x0; x < x1; ++x) {
            // The plane is also evaluated at pixel centres just off the face, where it can come
            // out nearer than any corner; the face's nearest depth limits that.
            const double bound = std::max(face.nearest, rowDepth + face.a * (x + 0.5));
            // The depth comparison comes first because it is cheaper than walking the edges in
            // covers.
            if (bound - kDepthSlack > unitDepth(row[x])) continue;
            if (face.covers(covered.x + x + 0.5, covered.y + y + 0.5)) return true;
        }
    }
    return false;
}

// Over a rectangle an affine depth is least at a corner; over the part of the face within a
// tile it is at least that, and at least the face's nearest corner.
bool DepthTiles::faceShows(const Face& face) const {
    const Rect rect = pixelsAround(face.x0, face.y0, face.x1, face.y1);
    if (rect.empty()) return false;
    const double a = face.hasPlane ? face.a : 0.0;
    const double b = face.hasPlane ? face.b : 0.0;
    // Moves the plane to the region's origin, so that the loops can use region coordinates: a =
    // 0.001 and covered.x = 100 add 0.1.
    const double z0 = face.hasPlane ? face.z0 + a * covered.x + b * covered.y : 0.0;
    const int tx1 = std::min(tilesX - 1, static_cast<int>(rect.x1) / kTile);
    const int ty1 = std::min(tilesY - 1, static_cast<int>(rect.y1) / kTile);
    for (int ty = static_cast<int>(rect.y0) / kTile; ty <= ty1; ++ty) {
        const double ry0 = std::max(rect.y0, static_cast<double>(ty * kTile));
        const double ry1 = std::min(rect.y1, static_cast<double>((ty + 1) * kTile));
        // The depth is least at the low end when it grows along the axis and at the high end
        // otherwise; x below follows the same rule.
        const double y = b > 0.0 ? ry0 : ry1;
        for (int tx = static_cast<int>(rect.x0) / kTile; tx <= tx1; ++tx) {
            double bound = face.nearest;
            if (face.hasPlane) {
                const double rx0 = std::max(rect.x0, static_cast<double>(tx * kTile));
                const double rx1 = std::min(rect.x1, static_cast<double>((tx + 1) * kTile));
                const double x = a > 0.0 ? rx0 : rx1;
                bound = std::max(bound, z0 + a * x + b * y);
            }
            // With a bound of 0.9, a tile whose farthest depth is 0.7 hides the face throughout,
            // while one at 0.95 may have a pixel that lets it through.
            if (bound - kDepthSlack > farthest[ty * tilesX + tx]) continue;
            // A face without a plane has no depth to compare at each pixel, so reaching this tile
            // already counts as showing.
            if (!face.hasPlane || tilePixelsShow(tx, ty, rect, face, z0)) return true;
        }
    }
    return false;
}

bool DepthTiles::boxShows(const ProjectedBox& box) const {
    if (box.faceCount == 0) return false;
    const Rect outline = pixelsAround(box.x0, box.y0, box.x1, box.y1);
    // One look at the coarse tiles under the whole outline can settle a hidden box before its
    // faces are tried one by one.
    if (outline.empty() || coarselyHidden(outline, box.nearest)) return false;
    for (int f = 0; f < box.faceCount; ++f) {
        if (faceShows(box.faces[f])) return true;
    }
    return false;
}

}  // namespace render
}  // namespace zelvanor
