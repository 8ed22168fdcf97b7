/*
 * Covers a single scene object: its defaults, its world-space bounding box and burnTransform().
 * The box combines the mesh with the transform and is kept once computed. Burning writes the
 * transform into the mesh's positions, normals and tangents and then resets the transform to
 * identity, so the object stays where it was while its vertices become world coordinates.
 */
#include "scene/sceneobject.h"

#include <gtest/gtest.h>

#include <memory>

#include "geometry/boundingbox.h"
#include "math/simpletransform.h"
#include "render/vertexdata.h"
#include "scene_fixtures.h"
#include "support/case_name.h"

namespace {

using scenetest::makeMesh;
using zelvanor::geometry::Mesh;
using zelvanor::math::SimpleTransform;
using zelvanor::math::Vec3;
using zelvanor::scene::SceneObject;

TEST(SceneObjectTest, Defaults) {
    SceneObject object;
    EXPECT_EQ(0, object.getId());
    EXPECT_EQ("default", object.getName());
    EXPECT_EQ("SimpleObject", object.getTypeName());
    EXPECT_EQ(nullptr, object.getTransform());
    EXPECT_EQ(nullptr, object.getRenderable());
}

class PlacedCubeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One triangle whose corners span the whole unit cube, so its box is 0..1 on every axis
        // before the move.
        mesh.reset(makeMesh({Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(0, 1, 0)}));
        object.setRenderable(mesh.get());
        auto* transform = new SimpleTransform();
        transform->translate(10, 0, 0);
        object.setTransform(transform);
    }
    // Declared before the object so that it outlives it; the object only points to the mesh.
    std::unique_ptr<Mesh> mesh;
    SceneObject object;
};

TEST_F(PlacedCubeTest, BoxIsWorldSpaceAndCached) {
    auto* box = object.getBoundingVolume();
    EXPECT_EQ(Vec3(10, 0, 0), *box->getMin());
    EXPECT_EQ(Vec3(11, 1, 1), *box->getMax());
    // Moving the object does not refresh a box that was already requested: a new one would reach x
    // = 16, yet 11 remains. Code that moves an object after asking for its box keeps seeing the
    // old place.
    object.getTransform()->translate(5, 0, 0);
    EXPECT_EQ(box, object.getBoundingVolume());
    EXPECT_EQ(Vec3(11, 1, 1), *object.getBoundingVolume()->getMax());
}

TEST_F(PlacedCubeTest, BurnTransformMovesVerticesAndKeepsTheBox) {
    object.burnTransform();
    const auto& positions = mesh->getVertexData()->getAttribute(0);
    EXPECT_EQ(Vec3(10, 0, 0), positions[0]);
    EXPECT_EQ(Vec3(11, 1, 1), positions[1]);
    // If the transform survived the burn, it would apply a second time and the box would start at
    // x = 20 instead of 10.
    EXPECT_TRUE(object.getTransform()->getMatrix()->equals(zelvanor::math::Mat4()));
    EXPECT_EQ(Vec3(10, 0, 0), *object.getBoundingVolume()->getMin());
    EXPECT_EQ(Vec3(11, 1, 1), *object.getBoundingVolume()->getMax());
}

struct BurnCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*place)(SimpleTransform&);
    Vec3 normal;
    Vec3 burnt;
};

class BurnNormalsTest : public ::testing::TestWithParam<BurnCase> {};

// A scene built through the octree is lit by its burnt normals: they must face where the
// burnt surface faces, at unit length.
TEST_P(BurnNormalsTest, NormalsTurnWithThePositionsAndStayUnitLength) {
    std::unique_ptr<Mesh> mesh(makeMesh({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)}));
    mesh->getVertexData()->setAttribute(zelvanor::render::ATTRIBUTE_NORMAL,
                                        {GetParam().normal, GetParam().normal, GetParam().normal});
    // The tangent gets the same input vector as the normals, so one expected value serves both.
    mesh->getVertexData()->setGenericAttribute(zelvanor::render::ATTRIBUTE_TANGENT,
                                               {GetParam().normal}, 0);
    SceneObject object;
    object.setRenderable(mesh.get());
    auto* transform = new SimpleTransform();
    GetParam().place(*transform);
    object.setTransform(transform);
    object.burnTransform();
    // Reads the last of the three normals, which shows that burning does not stop at the first
    // vertex.
    const Vec3 normal = mesh->getVertexData()->getAttribute(zelvanor::render::ATTRIBUTE_NORMAL)[2];
    const Vec3 tangent =
        mesh->getVertexData()->getGenericAttribute(zelvanor::render::ATTRIBUTE_TANGENT)[0];
    for (const Vec3& turned : {normal, tangent}) {
        // The expected vectors have unit length, so this also checks the length: a doubled scale
        // left in the result would give z = 2.
        EXPECT_NEAR(GetParam().burnt.x, turned.x, 1e-5f);
        EXPECT_NEAR(GetParam().burnt.y, turned.y, 1e-5f);
        EXPECT_NEAR(GetParam().burnt.z, turned.z, 1e-5f);
    }
}

// Each row isolates one mistake. "MovedOnly", for example, would turn (0, 1, 0) into (5, 1, 0) if
// directions were moved like positions.
INSTANTIATE_TEST_SUITE_P(
    Placements, BurnNormalsTest,
    ::testing::Values(BurnCase{"TurnedHalfWayRound",
                               [](SimpleTransform& t) {
                                   t.getMatrix()->set(0, 0, -1.0f);
                                   t.getMatrix()->set(2, 2, -1.0f);
                               },
                               Vec3(0, 0, 1), Vec3(0, 0, -1)},
                      BurnCase{"ScaledTwice", [](SimpleTransform& t) { t.scale(2.0f); },
                               Vec3(0, 0, 1), Vec3(0, 0, 1)},
                      BurnCase{"MovedOnly", [](SimpleTransform& t) { t.translate(5, 0, 0); },
                               Vec3(0, 1, 0), Vec3(0, 1, 0)},
                      BurnCase{"TurnedAQuarterAndScaled",
                               [](SimpleTransform& t) {
                                   // A quarter turn about y, x to -z, then three times the size.
                                   t.getMatrix()->set(0, 0, 0.0f);
                                   // This entry sends x to -z. A half turn reads the same with
                                   // rows and columns swapped, but here a swap would give (0, 0,
                                   // 1) and fail.
                                   t.getMatrix()->set(0, 2, -1.0f);
                                   t.getMatrix()->set(2, 0, 1.0f);
                                   t.getMatrix()->set(2, 2, 0.0f);
                                   // The turned normal becomes (0, 0, -3) and has to be brought
                                   // back to unit length.
                                   t.scale(3.0f);
                               },
                               Vec3(1, 0, 0), Vec3(0, 0, -1)}),
    orvant::test::CaseName());

TEST(SceneObjectTest, ObjectWithoutGeometryHasTheEmptyBox) {
    SceneObject object;
    object.setTransform(new SimpleTransform());
    object.getTransform()->translate(3, 0, 0);
    // With no mesh there is nothing to burn; the call must pass quietly, and the move by 3 must
    // not shift the empty box.
    object.burnTransform();
    zelvanor::geometry::BoundingBox empty;
    EXPECT_EQ(*empty.getMin(), *object.getBoundingVolume()->getMin());
    EXPECT_EQ(*empty.getMax(), *object.getBoundingVolume()->getMax());
}

}  // namespace
