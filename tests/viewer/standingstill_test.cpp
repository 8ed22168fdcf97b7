#include <gtest/gtest.h>

#include "engine/engine.h"
#include "viewer/viewerscene.h"
#include "math/simpletransform.h"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "scene/scene_fixtures.h"
#include "scene/sceneobject.h"

namespace zelvanor {
namespace {

using math::Vec3;

// A visitor who holds no key stays where they stand, even on a gentle slope (one in twenty, as
// on the streets down to the river), for as long as they look around.
TEST(StandingStillTest, WalkerWithNoKeyHeldStaysPutForTenMinutes) {
    Engine engine;
    ASSERT_TRUE(engine.init(false, ""));
    double clockMs = 0.0;
    engine.setClock([&clockMs] { return clockMs; });
    auto* ground = new scene::SceneObject();
    ground->setName("street");
    ground->setTransform(new math::SimpleTransform());
    ground->setRenderable(
        scenetest::makeMesh({Vec3(-50, 2.5f, -50), Vec3(-50, -2.5f, 50), Vec3(50, -2.5f, 50),
                             Vec3(-50, 2.5f, -50), Vec3(50, -2.5f, 50), Vec3(50, 2.5f, -50)}));
    engine.getScene()->add(ground);
    scene::Camera main(viewer::kMainCamera);
    engine.getScene()->addCamera(&main);
    main.getTransform()->setTranslation(0.0f, 0.5f, 0.0f);
    viewer::createWalker(engine);
    engine.enablePhysics();

    auto play = [&](double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            clockMs += FixedSteps::kStepMs;
            engine.step();
        }
    };
    play(2.0);
    Vec3 start = main.getTransform()->getTranslation();
    play(600.0);
    Vec3 end = main.getTransform()->getTranslation();
    EXPECT_NEAR(end.x, start.x, 0.01f);
    EXPECT_NEAR(end.y, start.y, 0.01f);
    EXPECT_NEAR(end.z, start.z, 0.01f);
}

}  // namespace
}  // namespace zelvanor
