/*
 * Measures merging geometry into a mesh: one material group into an empty mesh, and a whole mesh
 * into another. Both start from makeImportedMesh(), with 100 000 triangles and no shared vertices,
 * and both report source triangles per second. Building and freeing the meshes happens while the
 * timer is paused. The allocator is set by a static initialiser, so it is in place before any
 * benchmark runs.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"
#include "geometry/mesh.h"
#include "materials/materialgroup.h"

namespace {

using zelvanor::geometry::Mesh;
using zelvanor::materials::MaterialGroup;
using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;
using zelvanor::render::IndexList;

constexpr int kTriangles = 100000;
constexpr int kVertices = 3 * kTriangles;

// Gives every vertex a different value, and each attribute its own scale: at scale 0.001, entry
// 1000 is about (1, 1, -1).
AttributeList ramp(float scale) {
    AttributeList list;
    list.reserve(kVertices);
    for (int i = 0; i < kVertices; ++i) list.emplace_back(i * scale, 1.0f, -i * scale);
    return list;
}

IndexList sequence() {
    IndexList indices(kVertices);
    for (int i = 0; i < kVertices; ++i) indices[i] = i;
    return indices;
}

// A de-indexed mesh as the importer builds it: three vertices of its own per triangle, with
// positions, normals, texture coordinates, tangents and binormals, and one material group.
std::unique_ptr<Mesh> makeImportedMesh() {
    auto mesh = std::make_unique<Mesh>();
    auto* data = mesh->getVertexData();
    data->setAttribute(0, ramp(0.001f));
    data->setAttribute(1, ramp(0.002f));
    data->setAttribute(6, ramp(0.003f));
    data->setGenericAttribute(15, ramp(0.004f), 0);
    data->setGenericAttribute(16, ramp(0.005f), 0);
    MaterialGroup group;
    group.setMaterialId(1);
    group.setIndices(sequence());
    mesh->addMaterialGroup(&group);
    return mesh;
}

// The engine sets the allocator this way at init; measure the merging as the program runs it.
const bool kAllocatorSet = (zelvanor::keepLargeBlocksInHeap(), true);

void reportTriangles(benchmark::State& state) {
    // kIsRate divides the total by the elapsed time, giving triangles per second.
    state.counters["triangles"] = benchmark::Counter(
        double(kTriangles) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AddGroupGeometry(benchmark::State& state) {
    auto source = makeImportedMesh();
    for (auto _ : state) {
        state.PauseTiming();
        // The group lists every vertex of the source, so the whole mesh is carried over. The
        // source is built once, but each merge needs a fresh, empty target.
        MaterialGroup group;
        group.setMaterialId(1);
        group.setIndices(sequence());
        auto target = std::make_unique<Mesh>();
        state.ResumeTiming();

        target->addGroupGeometry(group, *source);
        benchmark::DoNotOptimize(target->getVertexCount());

        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    reportTriangles(state);
}
BENCHMARK(BM_AddGroupGeometry)->Unit(benchmark::kMillisecond);

void BM_AddMesh(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto source = makeImportedMesh();
        // Rebuilt each time, since a merge changes the target and the next one would start from a
        // larger mesh.
        auto target = makeImportedMesh();
        state.ResumeTiming();

        target->addMesh(*source);
        benchmark::DoNotOptimize(target->getVertexCount());

        state.PauseTiming();
        source.reset();
        target.reset();
        state.ResumeTiming();
    }
    // Counts only the triangles added, though the target already holds as many of its own.
    reportTriangles(state);
}
BENCHMARK(BM_AddMesh)->Unit(benchmark::kMillisecond);

}  // namespace
