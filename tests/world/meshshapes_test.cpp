#include "world/meshshapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace zelvanor {
namespace world {
namespace {

using math::Vec3;

// A square of two triangles, lifted to the given height.
std::vector<Vec3> squareAt(float height) {
    return {{0, height, 0}, {1, height, 0}, {1, height, 1}, {0, height, 1}};
}

const std::vector<uint32_t> kSquare = {0, 1, 2, 0, 2, 3};

float shapeBottom(const MeshShape& built) {
    btTransform identity;
    identity.setIdentity();
    btVector3 min, max;
    built.shape->getAabb(identity, min, max);
    return min.y() + built.shape->getMargin();
}

TEST(MeshShapesTest, OnlyListsOfWholeTrianglesInRangeGetAShape) {
    const std::vector<Vec3> square = squareAt(0.0f);
    const std::vector<uint32_t> empty, twoIndices = {0, 1}, outOfRange = {0, 1, 4};
    struct Case {
        const char* what;
        const std::vector<uint32_t>* indices;
        bool valid;
    } cases[] = {
        {"two triangles", &kSquare, true},
        {"no index", &empty, false},
        {"two indices", &twoIndices, false},
        {"an index past the last vertex", &outOfRange, false},
    };
    std::vector<MeshLists> lists;
    for (const Case& c : cases) lists.push_back({&square, c.indices});
    std::vector<MeshShape> built = buildMeshShapes(lists, 3);
    ASSERT_EQ(lists.size(), built.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(cases[i].valid, isValidMesh(lists[i]));
        EXPECT_EQ(cases[i].valid, built[i].shape != nullptr);
        EXPECT_EQ(lists[i].indices, built[i].lists.indices);
    }
}

// Built side by side, every shape still lies over its own lists.
TEST(MeshShapesTest, EachShapeBuiltOnManyThreadsCoversItsOwnLists) {
    std::vector<std::vector<Vec3>> squares;
    for (int i = 0; i < 40; ++i) squares.push_back(squareAt(static_cast<float>(i)));
    std::vector<MeshLists> lists;
    for (const std::vector<Vec3>& square : squares) lists.push_back({&square, &kSquare});
    for (unsigned threads : {0u, 1u, 3u, 64u}) {
        SCOPED_TRACE(threads);
        std::vector<MeshShape> built = buildMeshShapes(lists, threads);
        ASSERT_EQ(lists.size(), built.size());
        for (std::size_t i = 0; i < built.size(); ++i) {
            ASSERT_NE(nullptr, built[i].shape);
            EXPECT_EQ(&squares[i], built[i].lists.positions);
            EXPECT_FLOAT_EQ(static_cast<float>(i), shapeBottom(built[i]));
        }
    }
}

}  // namespace
}  // namespace world
}  // namespace zelvanor
