/*
 * Measures a physics world over a square floor of tiles: filling it with bodies, and updating it
 * while a character walks. TileGrid holds the vertices, the indices and the one scene object that
 * all tiles share, and is declared before the world so that it outlives it. The filling benchmark
 * makes a new world in each iteration, whereas the walking one carries the same world on from step
 * to step.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "math/simpletransform.h"
#include "scene/sceneobject.h"
#include "world/bulletworld.h"

namespace {

using zelvanor::math::Vec3;

// A square grid of separate floor tiles, one body each, as a town gives one per material group.
struct TileGrid {
    explicit TileGrid(int side) : side(side) {
        for (int i = 0; i < side; ++i) {
            for (int j = 0; j < side; ++j) {
                float x = 2.0f * i;
                float z = 2.0f * j;
                // Taken before the insert, so it is the index of the tile's first vertex in the
                // shared list. Tiles are 2 x 2 and have four vertices of their own, so the fourth
                // tile starts at 12.
                uint32_t first = static_cast<uint32_t>(positions.size());
                positions.insert(positions.end(),
                                 {{x, 0, z}, {x + 2, 0, z}, {x + 2, 0, z + 2}, {x, 0, z + 2}});
                indices.push_back(zelvanor::render::IndexList{first, first + 1, first + 2, first,
                                                              first + 2, first + 3});
            }
        }
        object.setTransform(new zelvanor::math::SimpleTransform());
    }
    void fill(zelvanor::world::BulletWorld& world) {
        // The bounds match the grid exactly: side 16 gives 32 x 32.
        world.createWorld(Vec3(0, 0, 0), Vec3(2.0f * side, 0, 2.0f * side));
        for (const auto& tile : indices) world.addMeshBody(&object, positions, tile);
    }

    int side;
    zelvanor::render::AttributeList positions;
    std::vector<zelvanor::render::IndexList> indices;
    zelvanor::scene::SceneObject object;
};

void BM_WorldFill(benchmark::State& state) {
    TileGrid grid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zelvanor::world::BulletWorld world;
        grid.fill(world);
    }
    // One item is one body, so side 64 counts 4096 per iteration.
    state.SetItemsProcessed(state.iterations() * grid.indices.size());
}
BENCHMARK(BM_WorldFill)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// One frame's physics step while the character walks across the grid.
void BM_WorldStepWalking(benchmark::State& state) {
    TileGrid grid(static_cast<int>(state.range(0)));
    zelvanor::world::BulletWorld world;
    grid.fill(world);
    zelvanor::scene::SceneObject walker;
    walker.setTransform(new zelvanor::math::SimpleTransform());
    // Starts over the middle of the first tile.
    walker.getTransform()->setTranslation(1.0f, 0.5f, 1.0f);
    world.addCharacter(80.0f, &walker, "MainCamera", Vec3(0.3f, 1.1f, 0.5f));
    world.setControls("MainCamera", -300.0f, 0.0f, 0.7f);
    for (auto _ : state) world.update();
}
BENCHMARK(BM_WorldStepWalking)->Arg(16)->Arg(64);

}  // namespace
