#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "math/vec3.h"

namespace zelvanor {
namespace world {

// A triangle list: indices into positions, three to a triangle. Both are the scene's own lists.
struct MeshLists {
    const std::vector<math::Vec3>* positions = nullptr;
    const std::vector<uint32_t>* indices = nullptr;
};

// A collision shape over a triangle list, with the interface through which it reads the lists
// (referenced, not copied).
struct MeshShape {
    MeshLists lists;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// At least one triangle, and every index names a vertex.
bool isValidMesh(const MeshLists& lists);

// The shape over valid lists.
MeshShape buildMeshShape(const MeshLists& lists);

// Shapes for many lists, built side by side on up to `threads` threads: building the collision
// trees is the longest part of starting a large town. Invalid lists get an entry without a shape.
std::vector<MeshShape> buildMeshShapes(const std::vector<MeshLists>& lists, unsigned threads);

}  // namespace world
}  // namespace zelvanor
