/*
 * Checks that buildMeshShape reads vertex and index lists correctly by comparing the bounds of the
 * built shape with those of the chosen triangles. The cases share one vertex list and differ in
 * their indices, so a wrong bound points to the way the lists are read.
 */
#include "world/meshshapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvanor {
namespace world {
namespace {

using math::Vec3;

struct Bounds {
    btVector3 min, max;
};

// Bullet widens a shape's box by its collision margin on all sides. Moving min up and max down by
// that margin gives back the bounds of the bare triangles, which the cases state.
Bounds boundsOf(const MeshShape& built) {
    btTransform identity;
    identity.setIdentity();
    Bounds bounds;
    built.shape->getAabb(identity, bounds.min, bounds.max);
    const btScalar margin = built.shape->getMargin();
    bounds.min += btVector3(margin, margin, margin);
    bounds.max -= btVector3(margin, margin, margin);
    return bounds;
}

// The shape reads the scene's own lists in place: a wrong stride or index type would put it
// elsewhere than the triangles the indices pick.
TEST(MeshShapesTest, TheShapeLiesOverTheTrianglesItsIndicesPick) {
    const render::AttributeList positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1},
                                             {2, 5, 2}, {3, 5, 2}, {3, 7, 3}, {2, 7, 3}};
    // The third case takes one triangle from each square, so its box runs from (0, 0, 0) to (3, 7,
    // 3). Neither square alone has those bounds.
    struct Case {
        const char* what;
        render::IndexList indices;
        float min[3], max[3];
    } cases[] = {
        {"the lower square", {0, 1, 2, 0, 2, 3}, {0, 0, 0}, {1, 0, 1}},
        {"the upper quad", {4, 5, 6, 4, 6, 7}, {2, 5, 2}, {3, 7, 3}},
        {"one triangle of each", {0, 1, 2, 5, 6, 7}, {0, 0, 0}, {3, 7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only pointers are stored here; positions and the case's indices outlive the shape built
        // in this round of the loop.
        const MeshLists lists{&positions, &c.indices};
        MeshShape built = buildMeshShape(lists, boxOf(lists));
        // Stops here on a missing shape, because boundsOf uses it without a test.
        ASSERT_NE(nullptr, built.shape);
        Bounds bounds = boundsOf(built);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(c.min[axis], bounds.min[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(c.max[axis], bounds.max[axis], 1e-4f) << "axis " << axis;
        }
    }
}

}  // namespace
}  // namespace world
}  // namespace zelvanor
