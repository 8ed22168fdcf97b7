// The CPU side of an occlusion test against the depth read back: a whole view's depth reduced to
// tiles, and boxes behind a wall tested against it (the hidden ones walk every tile they cover).
#include <benchmark/benchmark.h>

#include <vector>

#include "math/mat4.h"
#include "math/vec3.h"
#include "render/depthtiles.h"

namespace {

using zelvanor::math::Mat4;
using zelvanor::math::Vec3;
using zelvanor::render::DepthTiles;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kNear = 0.5f;
constexpr float kFar = 1000.0f;

// The eye at the origin looking down -z, a 60 degree vertical field, as gluPerspective sets it.
Mat4 projection() {
    const float f = 1.7320508f;
    Mat4 m;
    m.set(0, 0, f * kHeight / kWidth);
    m.set(1, 1, f);
    m.set(2, 2, -(kFar + kNear) / (kFar - kNear));
    m.set(3, 2, -2.0f * kFar * kNear / (kFar - kNear));
    m.set(2, 3, -1.0f);
    m.set(3, 3, 0.0f);
    return m;
}

// A street: houses 20 ahead fill the lower two thirds of the view, the sky the rest.
void fillStreet(float* depth) {
    const float wall = ((kFar + kNear) * 20.0f - 2.0f * kFar * kNear) / ((kFar - kNear) * 20.0f);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            depth[y * kWidth + x] = y < kHeight * 2 / 3 ? (wall + 1.0f) * 0.5f : 1.0f;
        }
    }
}

void BM_ReduceView(benchmark::State& state) {
    DepthTiles tiles;
    fillStreet(tiles.depthOf(DepthTiles::Region{0, 0, kWidth, kHeight}));
    for (auto _ : state) {
        tiles.reduce();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ReduceView);

// Boxes of a street's pieces behind the houses, from small to a third of the view across.
void BM_BoxesBehindAWall(benchmark::State& state) {
    DepthTiles tiles;
    fillStreet(tiles.depthOf(DepthTiles::Region{0, 0, kWidth, kHeight}));
    tiles.reduce();
    const Mat4 viewProjection = projection();
    std::vector<DepthTiles::ProjectedBox> boxes;
    for (int i = 0; i < 64; ++i) {
        const float half = 1.0f + static_cast<float>(i % 8) * 2.0f;
        const float x = static_cast<float>(i % 5 - 2) * 6.0f;
        const Vec3 lo(x - half, -4.0f, -40.0f - half);
        const Vec3 hi(x + half, -4.0f + half, -40.0f + half);
        boxes.push_back(
            DepthTiles::project(viewProjection, Vec3(0, 0, 0), kWidth, kHeight, lo, hi));
    }
    int showing = 0;
    for (const DepthTiles::ProjectedBox& box : boxes) showing += tiles.boxShows(box);
    state.counters["showing"] = showing;
    for (auto _ : state) {
        int shown = 0;
        for (const DepthTiles::ProjectedBox& box : boxes) shown += tiles.boxShows(box);
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(boxes.size()));
}
BENCHMARK(BM_BoxesBehindAWall);

}  // namespace
