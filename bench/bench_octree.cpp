/*
 * Measures building an octree over one million triangles, spread over 100 objects.
 * makeObjectMesh() gives each object its own block of ground, and the benchmark wraps the meshes
 * in scene objects and passes raw pointers to Octree::build(). Ownership stays with the vectors in
 * the loop body, so the octree is reset before they go out of scope.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>
#include <vector>

#include "geometry/mesh.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "scene/octree.h"
#include "scene/sceneobject.h"

namespace {

using zelvanor::math::Vec3;

constexpr int kObjects = 100;
constexpr int kTrianglesPerObject = 10000;

// A de-indexed object of small triangles spread over a 10 x 10 block of the town.
zelvanor::geometry::Mesh* makeObjectMesh(int object) {
    zelvanor::render::AttributeList positions, normals, texcoords;
    positions.reserve(kTrianglesPerObject * 3);
    // The last digit of the object number picks the column and the rest the row: object 37 starts
    // at x = 70, z = 30.
    float ox = static_cast<float>(object % 10) * 10.0f;
    float oz = static_cast<float>(object / 10) * 10.0f;
    for (int t = 0; t < kTrianglesPerObject; ++t) {
        // Places 100 x 100 triangles 0.1 apart, each 0.05 wide, so neighbours do not touch. The
        // height steps through 0 to 12 in a scattered order. Triangle 250 of object 37 lies at x =
        // 75, y = 8, z = 30.2.
        float x = ox + static_cast<float>(t % 100) * 0.1f;
        float z = oz + static_cast<float>(t / 100) * 0.1f;
        float y = static_cast<float>((t * 7) % 13);
        positions.insert(positions.end(),
                         {Vec3(x, y, z), Vec3(x + 0.05f, y, z), Vec3(x, y + 0.05f, z + 0.05f)});
    }
    // Sized from positions, so this has to happen before positions is moved into the mesh.
    normals.assign(positions.size(), Vec3(0, 1, 0));
    texcoords.assign(positions.size(), Vec3(0.5f, 0.5f, 0));
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->getVertexData()->setAttribute(0, std::move(positions));
    mesh->getVertexData()->setAttribute(1, std::move(normals));
    mesh->getVertexData()->setAttribute(6, std::move(texcoords));
    zelvanor::materials::MaterialGroup group;
    group.setMaterialId(object % 4);
    zelvanor::render::IndexList indices(kTrianglesPerObject * 3);
    std::iota(indices.begin(), indices.end(), 0u);
    group.setIndices(std::move(indices));
    mesh->addMaterialGroup(&group);
    return mesh;
}

void BM_OctreeBuildMillionTriangles(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Locals are destroyed in reverse order: the pointer list first, then the objects, then
        // the meshes they refer to.
        std::vector<std::unique_ptr<zelvanor::geometry::Mesh>> meshes;
        std::vector<std::unique_ptr<zelvanor::scene::ISceneObject>> objects;
        std::vector<zelvanor::scene::ISceneObject*> list;
        for (int i = 0; i < kObjects; ++i) {
            meshes.emplace_back(makeObjectMesh(i));
            objects.emplace_back(new zelvanor::scene::SceneObject());
            objects.back()->setRenderable(meshes.back().get());
            objects.back()->setTransform(new zelvanor::math::SimpleTransform());
            list.push_back(objects.back().get());
        }
        auto octree = std::make_unique<zelvanor::scene::Octree>();
        state.ResumeTiming();
        octree->build(list);
        state.PauseTiming();
        octree.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects * kTrianglesPerObject);
    state.SetLabel("items = triangles; target at least 1M/s");
}
BENCHMARK(BM_OctreeBuildMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
