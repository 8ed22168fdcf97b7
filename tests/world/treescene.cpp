/*
 * Builds a fixed town of 24 by 24 units and probes it with rays, so that collision worlds made
 * from it can be compared. The constructor fills the scene with the terrain and the house, build()
 * makes a new world over that same scene on each call, and castRays() turns a world into a list of
 * hits. Geometry and rays come from constants alone, so the lists of two worlds can be matched
 * element by element.
 */
#include "world/treescene.h"

#include <cmath>

#include "geometry/mesh.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/vertexdata.h"

namespace zelvanor {
namespace world {
namespace test {
namespace {

using math::Vec3;
constexpr int kCells = 12;
constexpr float kCellSize = 2.0f;

scene::SceneObject* objectOver(const std::string& name, geometry::Mesh* mesh) {
    auto* object = new scene::SceneObject();
    object->setName(name);
    object->setRenderable(mesh);
    object->setTransform(new math::SimpleTransform());
    return object;
}

void addGroup(geometry::Mesh* mesh, int material, const render::IndexList& indices) {
    materials::MaterialGroup group;
    group.setMaterialId(material);
    group.setIndices(indices);
    mesh->addMaterialGroup(&group);
}

// Rolling ground; the cells west of the middle in one group, the rest in another.
scene::SceneObject* makeTerrain() {
    auto* mesh = new geometry::Mesh();
    std::vector<Vec3> positions;
    // Both loops run up to and including kCells, since 12 cells need 13 vertices a side: 169 in
    // all, stored row by row along x.
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            const float height = std::sin(x * 0.7f) * std::cos(z * 0.5f) * 1.5f;
            positions.emplace_back(x * kCellSize, height, z * kCellSize);
        }
    }
    mesh->getVertexData()->setAttribute(0, positions);
    render::IndexList halves[2];
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            // Corner a has the cell's lowest x and z, b is next along x and c next along z: the
            // cell x=1, z=2 gives a=27, b=28, c=40, d=41. Both triangles are wound to face up.
            const uint32_t a = z * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
            halves[x < kCells / 2 ? 0 : 1].insert(halves[x < kCells / 2 ? 0 : 1].end(),
                                                  {a, c, b, b, c, d});
        }
    }
    addGroup(mesh, 0, halves[0]);
    addGroup(mesh, 1, halves[1]);
    return objectOver("terrain", mesh);
}

// A closed box standing on the terrain.
scene::SceneObject* makeHouse() {
    auto* mesh = new geometry::Mesh();
    // The base at y=-2 lies below the lowest the ground can reach, -1.5, so no gap opens under the
    // walls.
    mesh->getVertexData()->setAttribute(0, {{8, -2, 8},
                                            {14, -2, 8},
                                            {14, -2, 13},
                                            {8, -2, 13},
                                            {8, 6, 8},
                                            {14, 6, 8},
                                            {14, 9, 13},
                                            {8, 9, 13}});
    // Two triangles for each of the six faces, wound to face outwards.
    addGroup(mesh, 2, {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                       1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0});
    return objectOver("house", mesh);
}

}  // namespace

TreeScene::TreeScene(const std::string& dataFile) : dataFile(dataFile) {
    terrain = makeTerrain();
    scene.add(terrain);
    scene.add(makeHouse());
}

std::unique_ptr<BulletWorld> TreeScene::build(bool caching) {
    auto world = std::make_unique<BulletWorld>();
    world->setCaching(caching);
    // The scene and the source file of its objects must be known to the world before build() runs.
    world->setScene(&scene);
    world->addSourceFile(dataFile, *scene.getAllObjects());
    world->build();
    return world;
}

// Compares floats exactly, so even a rounding difference makes two hits unequal. Two misses are
// equal, as both keep the defaults.
bool TreeScene::Hit::operator==(const Hit& other) const {
    return body == other.body && fraction == other.fraction && normal[0] == other.normal[0] &&
           normal[1] == other.normal[1] && normal[2] == other.normal[2];
}

std::vector<TreeScene::Hit> TreeScene::castRays(BulletWorld& world) {
    btDiscreteDynamicsWorld* dynamics = world.dynamicsWorld();
    std::vector<Hit> hits;
    for (int i = 0; i < 15; ++i) {
        for (int j = 0; j < 15; ++j) {
            // The rays slant from y=30 down to y=-30, and some pass outside the terrain: with j=0,
            // z starts at -1 and only falls.
            const btVector3 from(i * 1.7f - 1.0f, 30.0f, j * 1.7f - 1.0f);
            const btVector3 to = from + btVector3(3.0f, -60.0f, -2.0f);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            dynamics->rayTest(from, to, result);
            Hit hit;
            if (result.hasHit()) {
                // An index, unlike a pointer, can be compared between two worlds that hold their
                // bodies in the same order.
                hit.body = dynamics->getCollisionObjectArray().findLinearSearch(
                    const_cast<btCollisionObject*>(result.m_collisionObject));
                hit.fraction = result.m_closestHitFraction;
                for (int axis = 0; axis < 3; ++axis)
                    hit.normal[axis] = result.m_hitNormalWorld[axis];
            }
            // Misses are stored too, which keeps ray (i, j) at element i * 15 + j.
            hits.push_back(hit);
        }
    }
    return hits;
}

}  // namespace test
}  // namespace world
}  // namespace zelvanor
