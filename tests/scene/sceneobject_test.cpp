#include "scene/sceneobject.h"

#include <gtest/gtest.h>

#include <memory>

#include "geometry/boundingbox.h"
#include "math/simpletransform.h"
#include "scene_fixtures.h"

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
        mesh.reset(makeMesh({Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(0, 1, 0)}));
        object.setRenderable(mesh.get());
        auto* transform = new SimpleTransform();
        transform->translate(10, 0, 0);
        object.setTransform(transform);
    }
    std::unique_ptr<Mesh> mesh;
    SceneObject object;
};

TEST_F(PlacedCubeTest, BoxIsWorldSpaceAndCached) {
    auto* box = object.getBoundingVolume();
    EXPECT_EQ(Vec3(10, 0, 0), *box->getMin());
    EXPECT_EQ(Vec3(11, 1, 1), *box->getMax());
    object.getTransform()->translate(5, 0, 0);
    EXPECT_EQ(box, object.getBoundingVolume());
    EXPECT_EQ(Vec3(11, 1, 1), *object.getBoundingVolume()->getMax());
}

TEST_F(PlacedCubeTest, BurnTransformMovesVerticesAndKeepsTheBox) {
    object.burnTransform();
    const auto& positions = mesh->getVertexData()->getAttribute(0);
    EXPECT_EQ(Vec3(10, 0, 0), positions[0]);
    EXPECT_EQ(Vec3(11, 1, 1), positions[1]);
    EXPECT_TRUE(object.getTransform()->getMatrix()->equals(zelvanor::math::Mat4()));
    EXPECT_EQ(Vec3(10, 0, 0), *object.getBoundingVolume()->getMin());
    EXPECT_EQ(Vec3(11, 1, 1), *object.getBoundingVolume()->getMax());
}

TEST(SceneObjectTest, ObjectWithoutGeometryHasTheEmptyBox) {
    SceneObject object;
    object.setTransform(new SimpleTransform());
    object.getTransform()->translate(3, 0, 0);
    object.burnTransform();
    zelvanor::geometry::BoundingBox empty;
    EXPECT_EQ(*empty.getMin(), *object.getBoundingVolume()->getMin());
    EXPECT_EQ(*empty.getMax(), *object.getBoundingVolume()->getMax());
}

}  // namespace
