/*
 * Times CboLoader on a generated scene of one million triangles, next to a plain read of the same
 * bytes. Both benchmarks take their path from sceneFile(), which builds and saves the scene on its
 * first call and only returns the path afterwards, so whichever runs first pays for the generation
 * before its loop starts. fileSize() gives both the same bytes per iteration, which makes their
 * two rates directly comparable.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"

namespace {

using zelvanor::math::Vec3;

constexpr int kObjects = 100;
constexpr int kTrianglesPerObject = 10000;

// The static is initialised by a lambda that runs once per process. The process id in the name
// keeps two runs at the same time from writing over each other's file.
const std::string& sceneFile() {
    static const std::string path = [] {
        std::string file = "/tmp/bench_cbo_" + std::to_string(::getpid()) + ".cbo";
        zelvanor::scene::OctreeScene scene;
        for (int m = 0; m < 4; ++m) {
            zelvanor::materials::Material material;
            material.setName("material" + std::to_string(m));
            scene.addMaterial(material);
        }
        for (int i = 0; i < kObjects; ++i) {
            zelvanor::render::AttributeList positions(kTrianglesPerObject * 3);
            // Object i lies in the plane x = i. Since 97 and 89 share no factor, a (y, z) pair
            // repeats only after 8633 vertices; vertex 100 gets y = 3 and z = 11.
            for (std::size_t v = 0; v < positions.size(); ++v) {
                positions[v] = Vec3(static_cast<float>(i), static_cast<float>(v % 97),
                                    static_cast<float>(v % 89));
            }
            auto* mesh = new zelvanor::geometry::Mesh();
            mesh->setName("mesh" + std::to_string(i));
            // Attributes 1 and 6 take their length from positions, so they are set before
            // positions is moved away.
            mesh->getVertexData()->setAttribute(
                1, zelvanor::render::AttributeList(positions.size(), Vec3(0, 1, 0)));
            mesh->getVertexData()->setAttribute(
                6, zelvanor::render::AttributeList(positions.size(), Vec3(0.5f, 0.5f, 0)));
            mesh->getVertexData()->setAttribute(0, std::move(positions));
            zelvanor::materials::MaterialGroup group;
            group.setMaterialId(i % 4);
            zelvanor::render::IndexList indices(kTrianglesPerObject * 3);
            std::iota(indices.begin(), indices.end(), 0u);
            group.setIndices(std::move(indices));
            mesh->addMaterialGroup(&group);
            auto* object = new zelvanor::scene::SceneObject();
            object->setTransform(new zelvanor::math::SimpleTransform());
            object->setRenderable(mesh);
            scene.add(object);
        }
        zelvanor::CboLoader::save(&scene, file);
        return file;
    }();
    return path;
}

std::size_t fileSize() {
    std::ifstream in(sceneFile(), std::ios::binary | std::ios::ate);
    return static_cast<std::size_t>(in.tellg());
}

void BM_CboLoad(benchmark::State& state) {
    const std::string& path = sceneFile();
    for (auto _ : state) {
        auto* scene = new zelvanor::scene::OctreeScene();
        const bool loaded = zelvanor::CboLoader::load(scene, path).ok();
        benchmark::DoNotOptimize(loaded);
        // Deleting the scene is kept out of the time, so that only construction and loading count.
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize()));
    state.SetLabel("target: within 3x of BM_CboRawRead");
}
BENCHMARK(BM_CboLoad)->Unit(benchmark::kMillisecond);

// The same file's bytes read into memory, the floor the loader is measured against.
void BM_CboRawRead(benchmark::State& state) {
    const std::string& path = sceneFile();
    for (auto _ : state) {
        // Opening at the end lets tellg() give the size, after which the read has to seek back to
        // 0. Opening, allocating and zeroing the vector are timed along with the read.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize()));
}
BENCHMARK(BM_CboRawRead)->Unit(benchmark::kMillisecond);

}  // namespace
