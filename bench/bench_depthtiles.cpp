// The CPU side of an occlusion test against the depth read back: a whole view's depth reduced to
// tiles, and boxes behind a wall tested against it (the hidden ones walk every tile they cover).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "math/mat4.h"
#include "math/simpletransform.h"
#include "math/vec3.h"
#include "render/depthtiles.h"
#include "scene/camera.h"
#include "scene/viewport.h"

namespace {

using zelvanor::math::Mat4;
using zelvanor::math::Vec3;
using zelvanor::render::DepthTiles;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The viewer's own projection: the eye at the origin looking down -z, a 60 degree field.
Mat4 viewProjection() {
    zelvanor::Viewport viewport;
    viewport.setSize(kWidth, kHeight);
    zelvanor::scene::Camera camera("MainCamera");
    camera.setViewport(&viewport);
    camera.setPerspective(60.0f, 0.5f, 1000.0f);
    camera.setCamera(Vec3(0, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0));
    camera.getProjectionTransform();
    camera.getViewTransform();
    return *camera.getViewProjectionTransform()->getMatrix();
}

// The window depth of a point straight ahead at the given distance.
float windowDepth(const Mat4& viewProjection, float distance) {
    const float* m = viewProjection.data();
    const float z = -m[10] * distance + m[14];
    const float w = -m[11] * distance + m[15];
    return (z / w + 1.0f) * 0.5f;
}

// A street: houses 20 ahead fill the lower two thirds of the view, the sky the rest.
void fillStreet(std::uint32_t* depth) {
    const std::uint32_t wall = DepthTiles::storedDepth(windowDepth(viewProjection(), 20.0f));
    const std::uint32_t sky = DepthTiles::storedDepth(1.0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) depth[y * kWidth + x] = y < kHeight * 2 / 3 ? wall : sky;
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
    const Mat4 view = viewProjection();
    std::vector<DepthTiles::ProjectedBox> boxes;
    for (int i = 0; i < 64; ++i) {
        const float half = 1.0f + static_cast<float>(i % 8) * 2.0f;
        const float x = static_cast<float>(i % 5 - 2) * 6.0f;
        const Vec3 lo(x - half, -4.0f, -40.0f - half);
        const Vec3 hi(x + half, -4.0f + half, -40.0f + half);
        boxes.push_back(DepthTiles::project(view, Vec3(0, 0, 0), kWidth, kHeight, lo, hi));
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
