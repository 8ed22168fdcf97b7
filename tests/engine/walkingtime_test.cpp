#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/engine.h"
#include "math/simpletransform.h"
#include "scene/iscene.h"
#include "scene/scene_fixtures.h"
#include "scene/sceneobject.h"
#include "world/iworld.h"

namespace zelvanor {
namespace {

using math::Vec3;

// How far and how high the walker gets, watched frame by frame.
struct Walk {
    float distance = 0.0f;
    float jumpHeight = 0.0f;
};

// The engine on a wide flat ground with the walker on it, its clock played at a fixed frame rate.
class TimedWalk {
public:
    explicit TimedWalk(double framesPerSecond) : frameMs(1000.0 / framesPerSecond) {
        engine.init(false, "");
        engine.setClock([this] { return clockMs; });
        auto* ground = new scene::SceneObject();
        ground->setName("ground");
        ground->setTransform(new math::SimpleTransform());
        ground->setRenderable(
            scenetest::makeMesh({Vec3(-200, 0, -200), Vec3(-200, 0, 200), Vec3(200, 0, 200),
                                 Vec3(-200, 0, -200), Vec3(200, 0, 200), Vec3(200, 0, -200)}));
        engine.getScene()->add(ground);
        walker.setTransform(new math::SimpleTransform());
        walker.getTransform()->setTranslation(0.0f, 0.5f, 0.0f);
        engine.getWorld()->build();
        engine.getWorld()->addCharacter(80.0f, &walker, "MainCamera", Vec3(0.3f, 1.1f, 0.5f));
        engine.enablePhysics();
    }

    // Frames for that many seconds; returns the highest the walker got.
    float play(double seconds) {
        float highest = place().y;
        for (double played = 0.0; played < seconds * 1000.0 - 1e-6; played += frameMs) {
            clockMs += frameMs;
            engine.step();
            highest = std::max(highest, place().y);
        }
        return highest;
    }

    Walk walkThenJump() {
        play(1.0);
        Vec3 start = place();
        engine.getWorld()->setControls("MainCamera", -300.0f, 0.0f, 0.0f);
        play(3.0);
        Walk walk;
        walk.distance = place().z - start.z;
        engine.getWorld()->setControls("MainCamera", 0.0f, 100.0f, 0.0f);
        play(2.0);
        float ground = place().y;
        engine.getWorld()->applyImpulse("MainCamera", Vec3(0.0f, 600.0f, 0.0f));
        walk.jumpHeight = play(2.0) - ground;
        return walk;
    }

    Vec3 place() { return walker.getTransform()->getTranslation(); }

private:
    double frameMs;
    double clockMs = 0.0;
    Engine engine;
    scene::SceneObject walker;
};

// Walking speed and jump height follow the time that passed, not how many frames it took.
TEST(WalkingTimeTest, WalkAndJumpAreTheSameAtTwentyFortyAndSixtyFramesPerSecond) {
    Walk reference = TimedWalk(60.0).walkThenJump();
    // Up to about eight units a second for three seconds; 7.5 units a second up reach about 2.8.
    EXPECT_GT(reference.distance, 15.0f);
    EXPECT_LT(reference.distance, 24.0f);
    EXPECT_NEAR(reference.jumpHeight, 2.8f, 0.2f);
    for (double rate : {20.0, 40.0}) {
        Walk walk = TimedWalk(rate).walkThenJump();
        EXPECT_NEAR(walk.distance, reference.distance, 0.01f) << rate << " frames per second";
        EXPECT_NEAR(walk.jumpHeight, reference.jumpHeight, 0.01f) << rate << " frames per second";
    }
}

}  // namespace
}  // namespace zelvanor
