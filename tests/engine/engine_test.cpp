/*
 * Tests the engine as the owner of a frame: what a step does and in which order, how viewpoint
 * clicks move the camera, and how scenes are saved, loaded and replaced. The fixture swaps in a
 * world and animations that write to one shared log, so the tests can compare the exact sequence
 * of calls. Time comes from a clock variable that the tests advance by hand, which makes the
 * number of physics steps predictable. Where real bodies or files matter, the tests use the Bullet
 * world and temporary files.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "animation/ianimation.h"
#include "math/itransform.h"
#include "math/simpletransform.h"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "scene/light.h"
#include "scene/scene_fixtures.h"
#include "scene/sceneobject.h"
#include "scene/viewport.h"
#include "support/case_name.h"
#include "world/iworld.h"

namespace zelvanor {
namespace {

using math::Vec3;

// Records every world call that the engine's step and viewpoint jumps make, in order.
class RecordingWorld : public world::IWorld {
public:
    // The log is borrowed and has to outlive the world.
    explicit RecordingWorld(std::vector<std::string>* log) : log(log) {}
    int update() override {
        log->push_back("update");
        return 0;
    }
    void build() override {}
    void setScene(scene::IScene*) override {}
    void addSourceFile(const std::string&, const std::vector<scene::ISceneObject*>&) override {}
    void replaceSourceObject(scene::ISceneObject*,
                             const std::vector<scene::ISceneObject*>&) override {}
    void addCharacter(float, scene::ISceneObject*, std::string, Vec3) override {}
    void setKinematic(std::string) override {}
    void toggleKinematic(std::string) override {}
    // Taking a body out and putting it back are logged with its name, because their place relative
    // to the updates is what the jump tests check.
    void removeBody(std::string name) override { log->push_back("remove " + name); }
    void addBody(std::string name) override { log->push_back("add " + name); }
    void setControls(std::string, float, float, float) override {}
    void applyImpulse(std::string, Vec3) override {}
    bool isOnGround(std::string) override { return true; }

private:
    std::vector<std::string>* log;
};

// Finishes after a given number of updates; records updates, elapsed times and its deletion.
class CountingAnimation : public animation::IAnimation {
public:
    CountingAnimation(std::string name, int updatesToFinish, std::vector<std::string>* log)
        : name(std::move(name)), remaining(updatesToFinish), log(log) {}
    // Logging the deletion shows when the engine releases an animation, and that it does so at
    // all.
    ~CountingAnimation() override { log->push_back("delete " + name); }
    void update(float elapsed) override {
        log->push_back("animate " + name);
        elapsedSeen.push_back(elapsed);
        --remaining;
    }
    // A count of 1 is finished after one update, but the engine notices it a step later.
    bool isFinished() override { return remaining <= 0; }

    // Read through the raw pointer a test kept, which is valid only while the engine has not yet
    // released the animation.
    std::vector<float> elapsedSeen;

private:
    std::string name;
    int remaining;
    std::vector<std::string>* log;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { start(Edition::XIV); }

    // Replaces the engine built by SetUp when a test needs another edition. The clock reads
    // clockMs at the time of the call, so later changes to it are seen. The camera gets a position
    // of its own, to tell an unmoved camera from one that was reset.
    void start(Edition edition) {
        engine = std::make_unique<Engine>(edition);
        ASSERT_TRUE(engine->init(false, ""));
        engine->setClock([this] { return clockMs; });
        engine->setWorld(new RecordingWorld(&log));
        camera.getTransform()->setTranslation(1.0f, 2.0f, 3.0f);
    }

    Vec3 cameraPlace() { return camera.getTransform()->getTranslation(); }
    // Finds a spot by position because the tests know where the camera landed, not which key was
    // hit. With no match the test is marked as failed, and the first spot is returned since a
    // reference is required.
    const Viewpoint& spotAt(const Vec3& position) {
        for (const auto& [key, spot] : engine->getViewpoints()) {
            if (Vec3(spot.position).subtract(position).length() < 1e-3f) return spot;
        }
        ADD_FAILURE() << "no spot at " << position.x << ", " << position.z;
        return engine->getViewpoints().begin()->second;
    }

    // One frame after ms more milliseconds.
    void frame(double ms = FixedSteps::kStepMs) {
        // The clock has to move before the step, which measures the time since the step before it.
        clockMs += ms;
        engine->step();
    }

    std::string tempPath(const std::string& tag) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Names of parameterized tests contain slashes, which would be taken for directories. The
        // process id keeps test processes running side by side apart.
        std::replace(name.begin(), name.end(), '/', '_');
        return ::testing::TempDir() + "engine_" + name + "_" + std::to_string(getpid()) + "_" + tag;
    }

    // Members are destroyed in reverse order, so the log declared first is still there when the
    // engine goes and a leftover animation writes its deletion.
    std::vector<std::string> log;
    double clockMs = 0.0;
    std::unique_ptr<Engine> engine;
    scene::Camera camera{"MainCamera"};
};

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST_F(EngineTest, InitCreatesOctreeSceneAndBulletWorld) {
    Engine fresh;
    ASSERT_TRUE(fresh.init(false, "ignored"));
    ASSERT_NE(fresh.getScene(), nullptr);
    EXPECT_EQ(fresh.getScene()->getTypeName(), "Octree");
    EXPECT_NE(fresh.getWorld(), nullptr);
    EXPECT_TRUE(fresh.isInitialised());
    EXPECT_FALSE(fresh.isPhysicsOn());
    // Names that the factories don't know give a null pointer and not a default object.
    EXPECT_EQ(Engine::createScene("Flat"), nullptr);
    EXPECT_EQ(Engine::createWorld("ODE"), nullptr);
}

TEST(ViewpointTableTest, EditionsHaveTheirOwnSpotsOrderedByXThenY) {
    ViewpointTable xiv = viewpointTableOf(Edition::XIV);
    ViewpointTable xxi = viewpointTableOf(Edition::XXILite);
    ASSERT_EQ(xiv.size(), 13u);
    ASSERT_EQ(xxi.size(), 8u);
    // The table is sorted by its key, a pair of screen coordinates, so begin() has the smallest x
    // and rbegin() the largest.
    EXPECT_EQ(xiv.begin()->first, std::make_pair(58, 116));
    EXPECT_EQ(xiv.rbegin()->first, std::make_pair(811, 165));
    EXPECT_EQ(xxi.begin()->first, std::make_pair(96, 104));
    expectNear(xxi.at({922, 91}).position, Vec3(-453.96484f, 12.1f, 512.5134f));
}

struct HeadingCase {
    std::string name;
    Edition edition;
};

class ViewpointHeadingTest : public ::testing::TestWithParam<HeadingCase> {};

// Every spot looks level down the street to its nearest neighbour, the start's spot as the visit
// starts (along -z); a slip in the table turns a visitor towards a wall.
TEST_P(ViewpointHeadingTest, EachSpotLooksTowardsItsNearestNeighbour) {
    // The place where the visit starts. A spot within a millimetre-sized 0.001 of it keeps the
    // expected heading (0, 0, -1), and the others get theirs from the search below.
    const Vec3 start(-2.6701577f, 13.527f, -53.80211f);
    const ViewpointTable table = viewpointTableOf(GetParam().edition);
    for (const auto& [key, spot] : table) {
        Vec3 expected(0.0f, 0.0f, -1.0f);
        if (Vec3(spot.position).subtract(start).length() > 1e-3f) {
            // Larger than the distances in the table, so the first neighbour is taken as the
            // nearest so far.
            float nearest = 1e30f;
            for (const auto& [otherKey, other] : table) {
                Vec3 towards = Vec3(other.position).subtract(spot.position);
                // Dropping the height makes both the distance and the expected heading horizontal,
                // as the spots look level.
                towards.y = 0.0f;
                // The spot itself is skipped, since its distance of 0 would win and leave no
                // direction. Of two equally near neighbours the first in key order stays.
                if (otherKey == key || towards.length() >= nearest) continue;
                nearest = towards.length();
                expected = towards;
                expected.normalize();
            }
        }
        const Vec3 facing = spot.direction();
        EXPECT_EQ(facing.y, 0.0f);
        // For unit vectors the dot product is the cosine of the angle between them, so 0.999
        // allows about 2.6 degrees. A heading that is not of unit length fails as well.
        EXPECT_NEAR(facing.dot(expected), 1.0f, 1e-3f) << key.first << "," << key.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, ViewpointHeadingTest,
                         ::testing::Values(HeadingCase{"Xiv", Edition::XIV},
                                           HeadingCase{"XxiLite", Edition::XXILite}),
                         orvant::test::CaseName());

// One click and its outcome. The position matters only when moves is true; the misses leave it
// empty.
struct ViewpointClick {
    const char* name;
    Edition edition;
    int x;
    int y;
    bool moves;
    Vec3 position;
};

// SetUp still starts an XIV engine first; the test then starts the one for its own edition.
class ViewpointClickTest : public EngineTest,
                           public ::testing::WithParamInterface<ViewpointClick> {};

TEST_P(ViewpointClickTest, MovesTheCameraOnlyInsideTheSpot) {
    const ViewpointClick& click = GetParam();
    start(click.edition);
    // Straight down differs from the level headings of the spots, so a changed direction can't go
    // unnoticed.
    camera.getDirection() = Vec3(0.0f, -1.0f, 0.0f);
    engine->selectViewpointAt(click.x, click.y, &camera);
    if (click.moves) {
        expectNear(cameraPlace(), click.position);
        // Looking at the paving before, along the spot's own heading after.
        expectNear(camera.getDirection(), spotAt(click.position).direction());
        EXPECT_TRUE(engine->isJumpPending());
        // The body is taken out of the world at once, but its return waits for a physics step,
        // which this test doesn't run.
        EXPECT_EQ(log, std::vector<std::string>{"remove MainCamera"});
    } else {
        expectNear(cameraPlace(), Vec3(1.0f, 2.0f, 3.0f));
        expectNear(camera.getDirection(), Vec3(0.0f, -1.0f, 0.0f));
        EXPECT_FALSE(engine->isJumpPending());
        EXPECT_TRUE(log.empty());
    }
}

const Vec3 kWestGate(-260.323f, 13.1f, -122.69263f);

// The clickable area is centred ten pixels to the right of the key: key (811, 165) gives (821,
// 165). Four pixels away still hits, as with x = 817 or y = 169, and five away misses, as with
// 816, 826, 160 or 170. A spot of the other edition is no target.
INSTANTIATE_TEST_SUITE_P(
    Spots, ViewpointClickTest,
    ::testing::Values(ViewpointClick{"TenRightOfKey", Edition::XIV, 821, 165, true, kWestGate},
                      ViewpointClick{"FiveBeyondRight", Edition::XIV, 826, 165, false, {}},
                      ViewpointClick{"FourBeyondLeft", Edition::XIV, 817, 165, true, kWestGate},
                      ViewpointClick{"FiveBeyondLeft", Edition::XIV, 816, 165, false, {}},
                      ViewpointClick{"FourBelow", Edition::XIV, 821, 169, true, kWestGate},
                      ViewpointClick{"FiveBelow", Edition::XIV, 821, 170, false, {}},
                      ViewpointClick{"FiveAbove", Edition::XIV, 821, 160, false, {}},
                      ViewpointClick{"OtherEditionsSpot", Edition::XIV, 178, 202, false, {}},
                      ViewpointClick{"LiteWestGate", Edition::XXILite, 178, 202, true, kWestGate},
                      ViewpointClick{"LiteRiverside", Edition::XXILite, 932, 91, true,
                                     Vec3(-453.96484f, 12.1f, 512.5134f)}),
    orvant::test::CaseName());

TEST_F(EngineTest, JumpWithPhysicsOffPutsTheBodyBackAtTheFirstStepWithPhysicsOn) {
    engine->selectViewpointAt(821, 165, &camera);
    // Two frames without physics show that the jump stays pending and the body stays out, however
    // many frames pass.
    frame();
    frame();
    EXPECT_TRUE(engine->isJumpPending());
    EXPECT_EQ(log, std::vector<std::string>{"remove MainCamera"});

    engine->enablePhysics();
    frame();
    EXPECT_FALSE(engine->isJumpPending());
    frame();
    // The body comes back after the first update, not before it, so that one update runs without
    // it. The second frame adds nothing, as the jump is finished.
    EXPECT_EQ(
        log, (std::vector<std::string>{"remove MainCamera", "update", "add MainCamera", "update"}));
}

TEST_F(EngineTest, AnimationsAdvanceBeforePhysicsAndFinishedOnesGoAtTheNextStep) {
    // The first step measures no elapsed time, so it is spent here; the frames below then owe
    // exactly one physics step.
    frame();
    engine->enablePhysics();
    auto* river = new CountingAnimation("river", 1, &log);
    auto* gate = new CountingAnimation("gate", 3, &log);
    engine->addAnimation("RiverAnimation", river);
    engine->addAnimation("GateAnimation", gate);

    frame();
    // The animations run in the order of the names they are stored under, GateAnimation before
    // RiverAnimation, although the river was added first.
    EXPECT_EQ(log, (std::vector<std::string>{"animate gate", "animate river", "update"}));
    // The river finished in this step but is still registered; it is removed in the next one
    // without being updated again.
    EXPECT_EQ(engine->getAnimation("RiverAnimation"), river);

    log.clear();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"animate gate", "delete river", "update"}));
    EXPECT_EQ(engine->getAnimation("RiverAnimation"), nullptr);
    EXPECT_EQ(engine->getAnimation("GateAnimation"), gate);
}

TEST_F(EngineTest, FirstStepGivesAnimationsNoElapsedTimeAndLaterStepsTheClockDifference) {
    auto* animation = new CountingAnimation("walk", 10, &log);
    engine->addAnimation("walk", animation);
    frame(40.0);
    frame(25.0);
    EXPECT_EQ(engine->getTime(), 65.0);
    // The 40 ms before the first step count for the engine's time but not for the animation, which
    // would otherwise jump by the time spent before it started.
    EXPECT_EQ(animation->elapsedSeen, (std::vector<float>{0.0f, 25.0f}));
}

// Physics follows the time that passed: a slow frame takes the steps it owes, a fast one may
// take none, and a stall takes no more than the cap.
TEST_F(EngineTest, PhysicsTakesOneStepPerSixtiethOfASecondThatPassed) {
    engine->enablePhysics();
    frame();
    struct Case {
        const char* name;
        double ms;
        std::size_t updates;
    };
    // The cases build on each other, because time that doesn't fill a step is carried over: two
    // halves make one step. 50 ms hold three steps of a sixtieth of a second. The stall owes 300
    // but gets kMaxSteps, and the rest is dropped, as the single step in the last case shows.
    const Case cases[] = {
        {"one sixtieth", FixedSteps::kStepMs, 1},
        {"twenty frames per second", 50.0, 3},
        {"half a step", FixedSteps::kStepMs / 2, 0},
        {"the other half", FixedSteps::kStepMs / 2, 1},
        {"a stall of five seconds", 5000.0, FixedSteps::kMaxSteps},
        {"after the stall", FixedSteps::kStepMs, 1},
    };
    for (const Case& c : cases) {
        log.clear();
        frame(c.ms);
        EXPECT_EQ(log, std::vector<std::string>(c.updates, "update")) << c.name;
    }
}

TEST_F(EngineTest, AClockThatGoesBackTakesNoStep) {
    engine->enablePhysics();
    frame();
    frame(-100.0);
    // The clock is still behind its first value, yet one step is due: the difference is taken from
    // the last time seen, even if that lay further back.
    frame(FixedSteps::kStepMs);
    EXPECT_EQ(log, std::vector<std::string>{"update"});
}

TEST_F(EngineTest, AbsentAnimationIsNullAndAddsNoEntry) {
    // A lookup that inserted an empty entry would leave a null animation for the next step to
    // call.
    EXPECT_EQ(engine->getAnimation("RiverAnimation"), nullptr);
    engine->step();
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, AnimationStoredUnderATakenNameReplacesAndReleasesTheOldOne) {
    auto* first = new CountingAnimation("first", 5, &log);
    auto* second = new CountingAnimation("second", 5, &log);
    engine->addAnimation("RiverAnimation", first);
    engine->addAnimation("RiverAnimation", second);
    EXPECT_EQ(engine->getAnimation("RiverAnimation"), second);
    // The old animation is deleted during the call that replaces it, and the new one is left
    // alone.
    EXPECT_EQ(log, std::vector<std::string>{"delete first"});
}

TEST_F(EngineTest, ResizeSizesEveryViewportAndNewOnesStartWithTheSize) {
    // One viewport exists before the resize and one is made after it, to cover both ways of
    // getting the size. Origin and background must survive the resize.
    Viewport* before = engine->createViewport();
    before->setOrigin(5.0f, 6.0f);
    before->setBackground(math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    engine->resize(800.0f, 600.0f);
    Viewport* after = engine->createViewport();

    for (Viewport* viewport : {before, after}) {
        EXPECT_EQ(viewport->getSize().x, 800.0f);
        EXPECT_EQ(viewport->getSize().y, 600.0f);
    }
    EXPECT_EQ(before->getOrigin().x, 5.0f);
    EXPECT_EQ(before->getBackground().w, 1.0f);
    EXPECT_EQ(after->getOrigin().x, 0.0f);
    EXPECT_EQ(engine->getWidth(), 800.0f);
    EXPECT_EQ(engine->getHeight(), 600.0f);
}

struct SaveFormat {
    const char* name;
    const char* format;
    bool writes;
};

class SaveSceneTest : public EngineTest, public ::testing::WithParamInterface<SaveFormat> {};

TEST_P(SaveSceneTest, OnlyTheExactFormatNameWrites) {
    std::string path = tempPath(std::string(GetParam().format) + ".cbo");
    // A file left from an earlier run would look like a successful save, so it is removed first.
    std::remove(path.c_str());
    engine->saveScene(GetParam().format, path);
    // Opening the file for reading succeeds only if it exists; its content is not examined here.
    EXPECT_EQ(std::ifstream(path).good(), GetParam().writes);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveSceneTest,
                         ::testing::Values(SaveFormat{"ExactName", "CBO", true},
                                           SaveFormat{"LowerCase", "cbo", false},
                                           SaveFormat{"MixedCase", "Cbo", false},
                                           SaveFormat{"OtherFormat", "DAE", false}),
                         orvant::test::CaseName());

TEST_F(EngineTest, SceneFileLoadsByExtensionAndOtherKindsAreIgnored) {
    auto* marker = new scene::SceneObject();
    marker->setName("cheia1");
    marker->setTransform(new math::SimpleTransform());
    marker->setRenderable(scenetest::makeMesh(scenetest::trianglesAt(Vec3(1.0f, 2.0f, 3.0f), 2)));
    engine->getScene()->add(marker);
    std::string saved = tempPath("town.cbo");
    engine->saveScene("CBO", saved);
    std::string model = tempPath("model.3ds");
    std::string other = tempPath("notes.txt");
    std::ofstream(model) << "not a model";
    std::ofstream(other) << "not a scene";

    // A second engine starts with an empty scene, so a marker found in it can only come from the
    // file.
    Engine loaded;
    ASSERT_TRUE(loaded.init(false, ""));
    // Neither an unreadable model nor an unknown extension makes loadFile return false, so the
    // return value alone doesn't tell that something was added to the scene.
    EXPECT_TRUE(loaded.loadFile(model));
    EXPECT_TRUE(loaded.loadFile(other));
    EXPECT_EQ(loaded.getScene()->getObject("cheia1"), nullptr);
    EXPECT_TRUE(loaded.loadFile(saved));
    EXPECT_NE(loaded.getScene()->getObject("cheia1"), nullptr);
    for (const std::string& path : {saved, model, other}) std::remove(path.c_str());
}

TEST_F(EngineTest, NewSceneStartsEmptyAndTheWorldFollowsIt) {
    auto* marker = new scene::SceneObject();
    marker->setName("cheia1");
    engine->getScene()->add(marker);
    engine->newScene();
    ASSERT_NE(engine->getScene(), nullptr);
    EXPECT_EQ(engine->getScene()->getObject("cheia1"), nullptr);
}

// The cameras and the light are held by the canvas and the renderer, and the physics bodies
// reference the scene's vertex arrays: none of them may be left on the released scene.
TEST_F(EngineTest, NewSceneCarriesCamerasAndLightsAndDropsBodiesOverTheOldGeometry) {
    // The recording world ignores geometry, so a real one is needed to get bodies that refer to
    // the ground's vertices.
    engine->setWorld(Engine::createWorld("Bullet"));
    auto* ground = new scene::SceneObject();
    ground->setName("ground");
    ground->setTransform(new math::SimpleTransform());
    // Two triangles form a level square of 100 by 100 units at height 0.
    ground->setRenderable(
        scenetest::makeMesh({Vec3(-50, 0, -50), Vec3(-50, 0, 50), Vec3(50, 0, 50),
                             Vec3(-50, 0, -50), Vec3(50, 0, 50), Vec3(50, 0, -50)}));
    engine->getScene()->add(ground);
    // Camera and light live on the stack: the scene holds pointers to them, and replacing it must
    // hand these on without deleting the objects.
    scene::Camera main("MainCamera");
    scene::Light sun;
    sun.name = "Sun";
    engine->getScene()->addCamera(&main);
    engine->getScene()->addLight(&sun);
    // Creates the body for the ground while the old scene still exists; without it there would be
    // nothing to drop.
    engine->getWorld()->build();

    engine->newScene();

    // Compares addresses, because the holders of these pointers need the same objects and not
    // copies.
    EXPECT_EQ(engine->getScene()->getCamera("MainCamera"), &main);
    EXPECT_EQ(engine->getScene()->getLight("Sun"), &sun);
    EXPECT_EQ(engine->getScene()->getObject("ground"), nullptr);
    // With the old ground's body still there, these steps would read freed vertices.
    engine->getWorld()->addCharacter(80.0f, &main, "MainCamera", Vec3(0.3f, 1.1f, 0.5f));
    for (int i = 0; i < 10; ++i) engine->getWorld()->update();
}

}  // namespace
}  // namespace zelvanor
