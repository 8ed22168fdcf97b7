/*
 * Checks how far LinearAnimation moves an object for given elapsed times and when it reports being
 * finished. The object starts at (1, 3, -2), away from the origin, so a position that is
 * overwritten instead of moved shows up. A table of runs covers timing; two single tests cover
 * construction and moves made by others between updates.
 */
#include "animation/linearanimation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "math/simpletransform.h"
#include "scene/sceneobject.h"

namespace zelvanor {
namespace animation {
namespace {

using math::Vec3;

struct UpdateRun {
    const char* name;
    // Milliseconds, one entry for each update call.
    std::vector<float> elapsed;
    // The rise above the starting y of 3, not the height itself.
    float expectedY;
    bool finished;
};

class LinearAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        object.setTransform(new math::SimpleTransform());
        object.getTransform()->setTranslation(1.0f, 3.0f, -2.0f);
    }
    Vec3 position() { return object.getTransform()->getTranslation(); }

    scene::SceneObject object;
};

class LinearAnimationRunTest : public LinearAnimationTest,
                               public ::testing::WithParamInterface<UpdateRun> {};

TEST_P(LinearAnimationRunTest, MovesByProgressTimesDelta) {
    const UpdateRun& run = GetParam();
    // The rows count on 10000 ms for the whole delta: HalfWay's 2000 + 3000 gives 0.5 * 2 = 1. x
    // and z have to stay where they were.
    LinearAnimation animation(&object, Vec3(0.0f, 2.0f, 0.0f));
    for (float elapsed : run.elapsed) animation.update(elapsed);
    EXPECT_TRUE(position().equals(Vec3(1.0f, 3.0f + run.expectedY, -2.0f), 1e-4f))
        << position().x << " " << position().y << " " << position().z;
    EXPECT_EQ(run.finished, animation.isFinished());
}

std::vector<float> repeated(int count, float elapsed) {
    return std::vector<float>(count, elapsed);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Runs, LinearAnimationRunTest,
    ::testing::Values(
        // Float accumulation of 100 x 0.01 stops just short of 1; one more frame finishes.
        UpdateRun{"HundredFramesOfHundredMs", repeated(100, 100.0f), 2.0f, false},
        UpdateRun{"OneFrameMoreFinishes", repeated(101, 100.0f), 2.02f, true},
        UpdateRun{"ZeroElapsed", {0.0f}, 0.0f, false},
        UpdateRun{"HalfWay", {2000.0f, 3000.0f}, 1.0f, false},
        // Progress is not clamped: the last step overshoots to 1.2.
        UpdateRun{"OvershootKept", repeated(4, 3000.0f), 2.4f, true},
        UpdateRun{"NothingAfterFinish", {10000.0f, 500.0f, 500.0f}, 2.0f, true}),
    [](const ::testing::TestParamInfo<UpdateRun>& info) { return info.param.name; });

TEST_F(LinearAnimationTest, ConstructionLeavesTargetAlone) {
    LinearAnimation animation(&object, Vec3(4.0f, 4.0f, 4.0f));
    EXPECT_EQ(Vec3(1.0f, 3.0f, -2.0f), position());
    EXPECT_FALSE(animation.isFinished());
}

TEST_F(LinearAnimationTest, StepsAreRelativeSoOtherMovesAreKept) {
    std::unique_ptr<IAnimation> animation =
        std::make_unique<LinearAnimation>(&object, Vec3(0.0f, 2.0f, 0.0f));
    animation->update(5000.0f);
    // The first half brings y to 4 and this shift brings x to 6; the second half must end at (6,
    // 5, -2). An animation working from a remembered start would pull x back to 1.
    object.getTransform()->translate(5.0f, 0.0f, 0.0f);
    animation->update(5000.0f);
    EXPECT_TRUE(position().equals(Vec3(6.0f, 5.0f, -2.0f), 1e-4f));
}

}  // namespace
}  // namespace animation
}  // namespace zelvanor
