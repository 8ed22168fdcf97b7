/*
 * Checks how a motion state carries placements between a scene object's column-major matrix and
 * Bullet's btTransform, in both directions. The fixture gives the object a known matrix, and the
 * tests read it through the state, overwrite it, or do both in turn.
 */
#include "world/zelvanorbulletmotionstate.h"

#include <LinearMath/btTransform.h>
#include <gtest/gtest.h>

#include "math/mat4.h"
#include "math/simpletransform.h"
#include "scene/sceneobject.h"

namespace zelvanor {
namespace world {
namespace {

class ZelvanorBulletMotionStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        object.setTransform(new math::SimpleTransform());
        // A quarter turn about y (x goes to -z) and a translation, column-major.
        const float placed[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 4, 5, 6, 1};
        std::copy(placed, placed + 16, matrix());
    }
    float* matrix() { return object.getTransform()->getMatrix()->data(); }

    scene::SceneObject object;
    // Declared after the object because it takes its address. It is built before SetUp() sets the
    // transform, so the matrix has to be looked up at the time of each call.
    ZelvanorBulletMotionState state{&object};
};

TEST_F(ZelvanorBulletMotionStateTest, ReadsTheObjectMatrixAsAPlacement) {
    btTransform placement;
    state.getWorldTransform(placement);
    // The turn takes (1, 0, 0) to (0, 0, -1), and adding (4, 5, 6) gives (4, 5, 5).
    btVector3 x = placement * btVector3(1, 0, 0);
    EXPECT_NEAR(4.0f, x.x(), 1e-6f);
    EXPECT_NEAR(5.0f, x.y(), 1e-6f);
    EXPECT_NEAR(5.0f, x.z(), 1e-6f);
}

TEST_F(ZelvanorBulletMotionStateTest, WritesAllSixteenElements) {
    // Elements 3, 7, 11 and 15 form the bottom row, which a btTransform does not hold. Spoiling
    // them first exposes a write that leaves them alone.
    matrix()[3] = matrix()[7] = matrix()[11] = 9.0f;
    matrix()[15] = 2.0f;
    btTransform placement(btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI), btVector3(1, 2, 3));
    state.setWorldTransform(placement);
    // A quarter turn about z: x goes to y, y to -x.
    const float expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], matrix()[i], 1e-6f) << "element " << i;
}

TEST_F(ZelvanorBulletMotionStateTest, RoundTripKeepsThePlacement) {
    // Copied by value, since setWorldTransform() writes into the very matrix being compared.
    const math::Mat4 before = *object.getTransform()->getMatrix();
    btTransform placement;
    state.getWorldTransform(placement);
    state.setWorldTransform(placement);
    EXPECT_TRUE(before.equals(*object.getTransform()->getMatrix(), 1e-6f));
}

}  // namespace
}  // namespace world
}  // namespace zelvanor
