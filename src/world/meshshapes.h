#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "math/vec3.h"
#include "render/vertexdata.h"

namespace zelvanor {
namespace world {

// A triangle list: indices into positions, three to a triangle. Both are the scene's own lists.
struct MeshLists {
    const render::AttributeList* positions = nullptr;
    const render::IndexList* indices = nullptr;
};

// The box of the vertices the triangles use.
struct MeshBox {
    math::Vec3 min;
    math::Vec3 max;
};

// A collision shape over a triangle list, with the interface through which it reads the lists
// (referenced, not copied).
struct MeshShape {
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Lists of at least one triangle whose every index names a vertex.
MeshBox boxOf(const MeshLists& lists);

// The shape over such lists and their box. Without a tree its tree is built; a given tree is
// used as it is, not owned, and must outlive the shape.
MeshShape buildMeshShape(const MeshLists& lists, const MeshBox& box,
                         btOptimizedBvh* tree = nullptr);

}  // namespace world
}  // namespace zelvanor
