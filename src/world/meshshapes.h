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
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// The shape over lists of at least one triangle whose every index names a vertex.
MeshShape buildMeshShape(const MeshLists& lists);

}  // namespace world
}  // namespace zelvanor
