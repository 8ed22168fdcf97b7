/*
 * Drives BulletWorld through PhysicsScene: a test lays out floors and walls, calls createWorld,
 * advances the world in steps of 1/60 second and reads the character's transform back. Pieces have
 * to be added before createWorld, since that call measures the bounds and hands the meshes over.
 * Many tests first run 60 steps, one second, so that the character has settled before controls or
 * impulses act on it. The parameterised suite at the end repeats two collision tests over a range
 * of speeds.
 */
#include "world/bulletworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "animation/linearanimation.h"
#include "math/mat4.h"
#include "math/simpletransform.h"
#include "support/case_name.h"
#include "world/physicsscene.h"

namespace zelvanor {
namespace world {
namespace {

using math::Vec3;
using test::PhysicsScene;

constexpr float kStep = PhysicsScene::kStep;
// Must equal the mass PhysicsScene::createWorld gives the character, because the impulse tests
// turn impulses into speeds with it: 600 / 80 = 7.5.
constexpr float kMass = 80.0f;

// Walking force and release brake as the arrow keys set them.
constexpr float kForward = -300.0f;

class BulletWorldTest : public ::testing::Test {
protected:
    PhysicsScene scene;
};

TEST_F(BulletWorldTest, CharacterComesToRestOnTheFloor) {
    scene.addFloor("ground", 0.0f, -20.0f, 20.0f, -20.0f, 20.0f);
    scene.createWorld(Vec3(0.0f, 2.0f, 0.0f));
    scene.run(240);
    Vec3 rest = scene.position();
    // Carried by the wheels: above the capsule's lowest point, below the rays' reach.
    EXPECT_GT(rest.y, 0.05f);
    EXPECT_LT(rest.y, 0.6f);
    scene.run(60);
    // rest was copied before these 60 further steps, so the comparison measures the drift over one
    // more second of standing still.
    EXPECT_NEAR(rest.y, scene.position().y, 1e-3f);
    EXPECT_NEAR(0.0f, scene.position().x, 1e-3f);
    EXPECT_NEAR(0.0f, scene.position().z, 1e-3f);
}

TEST_F(BulletWorldTest, DrivingForwardLevelsOffNearEightUnitsPerSecond) {
    // The floor reaches to z = 200 because the whole run lasts 480 steps, 8 seconds: at about 8
    // units per second the character covers some 60 units and must not run off the edge.
    scene.addFloor("ground", 0.0f, -20.0f, 20.0f, -20.0f, 200.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(60);
    // A negative force drives towards +z, which is why the speeds below are read from step.z
    // without a change of sign.
    scene.world.setControls("MainCamera", kForward, 0.0f, 0.0f);
    scene.run(240);
    // From here on the limiter holds the speed: braked at 8, driven again below it.
    float slowest = 100.0f;
    // The two extremes start on the wrong side of the expected speeds, so the first measured step
    // replaces both.
    float fastest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        Vec3 before = scene.position();
        scene.world.update();
        Vec3 step = scene.position();
        // The difference of two positions one step apart, divided by kStep, is the speed: 0.125
        // units in 1/60 second is 7.5 units per second.
        step -= before;
        ASSERT_NEAR(0.0f, step.x, 1e-3f);
        slowest = std::min(slowest, step.z / kStep);
        fastest = std::max(fastest, step.z / kStep);
    }
    EXPECT_GT(slowest, 6.5f);
    EXPECT_LT(fastest, 8.3f);
}

// Asking for a brake keeps the rear wheels on the stored controls whatever the speed, so the
// limiter never takes over; a driving wheel ignores its brake.
TEST_F(BulletWorldTest, StoredBrakeKeepsTheLimiterOff) {
    scene.addFloor("ground", 0.0f, -20.0f, 20.0f, -20.0f, 400.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(60);
    // A brake of 0.01 is enough: what counts is that it is not zero, not how strong it is.
    scene.world.setControls("MainCamera", kForward, 0.01f, 0.0f);
    scene.run(300);
    Vec3 before = scene.position();
    scene.world.update();
    Vec3 step = scene.position();
    step -= before;
    // The bound of 9 lies above the 8.3 that the limited drive must stay under, so the two tests
    // cannot both pass at the same speed.
    EXPECT_GT(step.z / kStep, 9.0f);
}

TEST_F(BulletWorldTest, SteeringTurnsTheDriveDirection) {
    scene.addFloor("ground", 0.0f, -100.0f, 100.0f, -100.0f, 100.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(60);
    const float heading = 1.0f;
    scene.world.setControls("MainCamera", kForward, 0.0f, heading);
    scene.run(120);
    Vec3 travelled = scene.position();
    EXPECT_GT(travelled.length(), 3.0f);
    // With x as the first argument the angle is measured from +z towards +x. A heading of 1 radian
    // means a direction of about (0.84, 0.54) in x and z. The start is at x = z = 0, so the
    // position is also the distance travelled.
    EXPECT_NEAR(heading, std::atan2(travelled.x, travelled.z), 0.05f);
}

TEST_F(BulletWorldTest, ImpulseOfSixHundredRaisesVerticalSpeedBySevenAndAHalf) {
    // In free fall: no contact disturbs the velocity change.
    scene.addFloor("ground", 0.0f, -5.0f, 5.0f, -5.0f, 5.0f);
    // Three steps of fall from height 50 stay far above the floor.
    scene.createWorld(Vec3(0.0f, 50.0f, 0.0f));
    scene.run(1);
    float y0 = scene.position().y;
    scene.run(1);
    float y1 = scene.position().y;
    scene.world.applyImpulse("MainCamera", Vec3(0.0f, 600.0f, 0.0f));
    scene.run(1);
    float y2 = scene.position().y;
    // Each step adds -10 * step to the speed; the impulse adds 600 / 80 once.
    float speedChange = ((y2 - y1) - (y1 - y0)) / kStep + 10.0f * kStep;
    EXPECT_NEAR(600.0f / kMass, speedChange, 0.01f);
}

TEST_F(BulletWorldTest, CharacterNeverRotates) {
    scene.addFloor("ground", 0.0f, -30.0f, 30.0f, -30.0f, 30.0f);
    scene.addWall("wall", 4.0f, -30.0f, 30.0f, 0.0f, 5.0f);
    scene.createWorld(Vec3(0.0f, 1.0f, 0.0f));
    const math::Mat4 identity;
    for (int i = 0; i < 240; ++i) {
        // The heading jumps through 0, 0.3 and so on up to 1.8 and back to 0 on consecutive steps,
        // so the drive direction never settles.
        scene.world.setControls("MainCamera", kForward, 0.0f, 0.3f * (i % 7));
        // Sideways kicks at steps 0, 50, 100, 150 and 200 add to the driving, with the wall in
        // reach, to give contacts that would turn a body free to rotate.
        if (i % 50 == 0) scene.world.applyImpulse("MainCamera", Vec3(300.0f, 600.0f, 150.0f));
        scene.world.update();
        const math::Mat4& m = *scene.character.getTransform()->getMatrix();
        // The fourth column is left out because it holds the translation, which is meant to
        // change.
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 4; ++row) {
                ASSERT_NEAR(identity.get(column, row), m.get(column, row), 1e-5f)
                    << "step " << i << " element (" << column << ", " << row << ")";
            }
        }
    }
}

TEST_F(BulletWorldTest, RemovedCharacterContinuesFromItsNewPlace) {
    scene.addFloor("ground", 0.0f, -30.0f, 30.0f, -30.0f, 30.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(60);
    scene.world.removeBody("MainCamera");
    scene.character.getTransform()->setTranslation(10.0f, 5.0f, -10.0f);
    scene.run(5);
    // Exact equality: while the body is out of the world, stepping must not write to the transform
    // at all.
    EXPECT_EQ(Vec3(10.0f, 5.0f, -10.0f), scene.position());
    scene.world.addBody("MainCamera");
    scene.run(1);
    Vec3 moved = scene.position();
    EXPECT_NEAR(10.0f, moved.x, 1e-3f);
    EXPECT_NEAR(-10.0f, moved.z, 1e-3f);
    EXPECT_LT(moved.y, 5.0f);
    // From rest, one step of gravity lowers the body by about 10 / 60 / 60 = 0.003 units. A height
    // still above 4.9 shows that it started from the new place without a large fall speed.
    EXPECT_GT(moved.y, 4.9f);
    scene.run(240);
    EXPECT_LT(scene.position().y, 0.6f);
}

// A jump to a map spot takes the walker out and puts it back: it must not arrive still walking.
TEST_F(BulletWorldTest, CharacterPutBackArrivesAtRest) {
    scene.addFloor("ground", 0.0f, -30.0f, 30.0f, -30.0f, 30.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(60);
    scene.world.setControls("MainCamera", kForward, 0.0f, 0.0f);
    scene.run(120);
    // The controls are cleared first, so that any movement after the return can come only from
    // speed kept over the removal.
    scene.world.setControls("MainCamera", 0.0f, 0.0f, 0.0f);
    scene.world.removeBody("MainCamera");
    // The height 0.35 lies within the range in which the character rests on a floor at 0, so it
    // arrives with hardly any fall.
    scene.character.getTransform()->setTranslation(-10.0f, 0.35f, -10.0f);
    scene.world.addBody("MainCamera");
    // Half a second is long enough to show leftover speed: even 1 unit per second would carry the
    // character 0.5 units, far over the tolerance of 0.01.
    scene.run(30);
    EXPECT_NEAR(-10.0f, scene.position().x, 0.01f);
    EXPECT_NEAR(-10.0f, scene.position().z, 0.01f);
}

TEST_F(BulletWorldTest, CharacterIsOnTheGroundUnlessInTheAirOrOutOfTheWorld) {
    scene.addFloor("ground", 0.0f, -30.0f, 30.0f, -30.0f, 30.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(60);
    EXPECT_TRUE(scene.world.isOnGround("MainCamera"));
    EXPECT_FALSE(scene.world.isOnGround("ground")) << "not a character";
    scene.world.applyImpulse("MainCamera", Vec3(0.0f, 600.0f, 0.0f));
    // The impulse gives 7.5 units per second upwards. After 15 steps, a quarter of a second, the
    // character is about 1.5 units up; the whole flight takes about 1.5 seconds or 90 steps, so
    // the 120 steps that follow include the landing.
    scene.run(15);
    EXPECT_FALSE(scene.world.isOnGround("MainCamera")) << "mid-jump";
    scene.run(120);
    EXPECT_TRUE(scene.world.isOnGround("MainCamera")) << "landed";
    scene.world.removeBody("MainCamera");
    EXPECT_FALSE(scene.world.isOnGround("MainCamera")) << "out of the world";
}

TEST_F(BulletWorldTest, AddingABodyTwiceKeepsOneOfIt) {
    scene.addFloor("ground", 0.0f, -30.0f, 30.0f, -30.0f, 30.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    // createWorld has already put the character in, so both calls are repeats. If either added a
    // second entry, the single removeBody below would leave one behind and the character would
    // move from where it is set.
    scene.world.addBody("MainCamera");
    scene.world.addBody("MainCamera");
    scene.world.removeBody("MainCamera");
    scene.character.getTransform()->setTranslation(3.0f, 3.0f, 3.0f);
    scene.run(10);
    EXPECT_EQ(Vec3(3.0f, 3.0f, 3.0f), scene.position());
}

TEST_F(BulletWorldTest, WaterBodyFollowsTheAnimatedPlane) {
    // The mesh is registered under the object name "pPlane1", while the world's calls address the
    // resulting body as "water".
    test::Piece& water = scene.addFloor("pPlane1", 0.0f, -10.0f, 10.0f, -10.0f, 10.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(120);
    float before = scene.position().y;
    animation::LinearAnimation rise(&water.object, Vec3(0.0f, 2.0f, 0.0f));
    while (!rise.isFinished()) {
        // The animation advances by 1000 * kStep, about 16.7, for each world step. Moving the
        // plane and stepping the world in turn lets the body follow in small moves and carry the
        // character, instead of jumping 2 units at once.
        rise.update(1000.0f * kStep);
        scene.world.update();
    }
    scene.run(120);
    EXPECT_NEAR(before + 2.0f, scene.position().y, 0.05f);
}

TEST_F(BulletWorldTest, WaterFloorCanBeTakenAwayAndPutBack) {
    // A second floor 10 units down catches the character once the water is gone.
    scene.addFloor("ground", -10.0f, -10.0f, 10.0f, -10.0f, 10.0f);
    scene.addFloor("pPlane1", 0.0f, -10.0f, 10.0f, -10.0f, 10.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(60);
    EXPECT_GT(scene.position().y, 0.0f);
    scene.world.removeBody("water");
    // Two seconds of free fall would cover 20 units, twice the distance to the lower floor.
    scene.run(120);
    EXPECT_LT(scene.position().y, -9.0f);
    // The character now stands below the water level, so it is lifted to height 3 before the water
    // comes back; otherwise it would stay underneath.
    scene.world.removeBody("MainCamera");
    scene.character.getTransform()->setTranslation(0.0f, 3.0f, 0.0f);
    scene.world.addBody("MainCamera");
    scene.world.addBody("water");
    scene.run(240);
    EXPECT_GT(scene.position().y, 0.0f);
}

TEST_F(BulletWorldTest, SceneWithoutWaterPlaneIgnoresWaterRequests) {
    scene.addFloor("ground", 0.0f, -10.0f, 10.0f, -10.0f, 10.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    // No piece is called "pPlane1", so "water" names no body here. Each of these calls has to
    // leave the world usable, which the run and the last check confirm.
    scene.world.removeBody("water");
    scene.world.addBody("water");
    scene.world.setKinematic("water");
    scene.world.toggleKinematic("water");
    scene.world.applyImpulse("water", Vec3(0.0f, 100.0f, 0.0f));
    scene.run(60);
    EXPECT_GT(scene.position().y, 0.0f);
}

TEST_F(BulletWorldTest, WalkerFallingOutOfTheSceneIsPutBackAtTheStart) {
    scene.addFloor("ground", 0.0f, -2.0f, 2.0f, -2.0f, 2.0f);
    // The start lies outside the floor, which ends at 2 in x and z, so the character falls from
    // the first step.
    const Vec3 start(10.0f, 3.0f, 10.0f);
    scene.createWorld(start);
    float lowest = start.y;
    bool putBack = false;
    for (int i = 0; i < 600 && !putBack; ++i) {
        scene.world.update();
        float y = scene.position().y;
        // While falling the height only goes down, so a height above the lowest seen so far means
        // the character was put back. The test must come before lowest is updated. The loop stops
        // at that step, which lets the position be compared exactly with the start.
        putBack = y > lowest;
        lowest = std::min(lowest, y);
    }
    ASSERT_TRUE(putBack);
    EXPECT_LT(lowest, 0.0f);
    EXPECT_EQ(start, scene.position());
}

TEST_F(BulletWorldTest, BodiesBeyondTheBroadphaseCapacityAreRefused) {
    test::Piece& tile = scene.addFloor("tile", 0.0f, -5.0f, 5.0f, -5.0f, 5.0f);
    // The world is created directly, not through PhysicsScene, to pass a capacity of 8. The 20
    // attempts below reuse one tile, and a refused body adds nothing to the count.
    scene.world.createWorld(Vec3(-5.0f, 0.0f, -5.0f), Vec3(5.0f, 0.0f, 5.0f), 8);
    int added = 0;
    for (int i = 0; i < 20; ++i) {
        added += scene.world.addMeshBody(&tile.object, tile.positions, tile.indices);
    }
    // One body stays free for the character.
    EXPECT_EQ(7, added);
    // PhysicsScene::createWorld was bypassed, so its character setup is repeated here: the
    // transform has to be there and placed before addCharacter.
    scene.character.setTransform(new math::SimpleTransform());
    scene.character.getTransform()->setTranslation(0.0f, 0.5f, 0.0f);
    scene.world.addCharacter(kMass, &scene.character, "MainCamera", Vec3(0.3f, 1.1f, 0.5f));
    scene.run(120);
    EXPECT_GT(scene.position().y, 0.05f);
    EXPECT_LT(scene.position().y, 0.6f);
}

TEST_F(BulletWorldTest, UpdateWithoutWorldOrCharacterDoesNothing) {
    EXPECT_EQ(0, scene.world.update());
    // No scene has been set and no world created, so the calls up to the next update have nothing
    // to act on and must return without effect.
    scene.world.build();
    scene.world.addCharacter(kMass, &scene.character, "MainCamera", Vec3(0.3f, 1.1f, 0.5f));
    scene.world.setControls("MainCamera", kForward, 0.0f, 0.0f);
    scene.world.applyImpulse("MainCamera", Vec3(0.0f, 600.0f, 0.0f));
    EXPECT_EQ(0, scene.world.update());
    // A world exists from here on, but the character was offered before it and does not carry
    // over, so update still returns 0.
    scene.world.createWorld(Vec3(-1.0f, -1.0f, -1.0f), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(0, scene.world.update());
}

// Speeds in units per second, up to what a long fall reaches.
struct Speed {
    const char* name;
    float unitsPerSecond;
};

// Joins the scene of BulletWorldTest with a speed parameter, so each test of the suite runs once
// per speed.
class ThinSurfaceTest : public BulletWorldTest, public ::testing::WithParamInterface<Speed> {
protected:
    // Impulse is mass times change of speed: for 30 units per second it is 80 * 30 = 2400. The
    // direction has to be of length 1, or the speed would be scaled by its length.
    void pushCharacter(const Vec3& direction) {
        Vec3 impulse = direction;
        scene.world.applyImpulse("MainCamera", impulse.scale(kMass * GetParam().unitsPerSecond));
    }
};

TEST_P(ThinSurfaceTest, CharacterCannotPassThroughAThinWall) {
    scene.addFloor("ground", 0.0f, -20.0f, 20.0f, -20.0f, 20.0f);
    // The wall starts at -1, below the floor, so there is no gap at its foot.
    scene.addWall("wall", 3.0f, -20.0f, 20.0f, -1.0f, 8.0f);
    scene.createWorld(Vec3(0.0f, 0.5f, 0.0f));
    scene.run(60);
    pushCharacter(Vec3(0.0f, 0.0f, 1.0f));
    for (int i = 0; i < 120; ++i) {
        scene.world.update();
        // Checked after each step, so a failure names the step in which the character crossed. At
        // 100 units per second one step covers about 1.67 units, while the wall has no thickness.
        ASSERT_LT(scene.position().z, 3.0f) << "step " << i;
    }
}

TEST_P(ThinSurfaceTest, CharacterCannotFallThroughAThinFloor) {
    scene.addFloor("ground", 0.0f, -20.0f, 20.0f, -20.0f, 20.0f);
    scene.createWorld(Vec3(0.0f, 5.0f, 0.0f));
    // The push comes straight after creation, with no settling, so gravity adds to the given speed
    // on the way down.
    pushCharacter(Vec3(0.0f, -1.0f, 0.0f));
    for (int i = 0; i < 120; ++i) {
        scene.world.update();
        ASSERT_GT(scene.position().y, 0.0f) << "step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, ThinSurfaceTest,
                         ::testing::Values(Speed{"At1", 1.0f}, Speed{"At2", 2.0f},
                                           Speed{"At5", 5.0f}, Speed{"At10", 10.0f},
                                           Speed{"At15", 15.0f}, Speed{"At20", 20.0f},
                                           Speed{"At30", 30.0f}, Speed{"At45", 45.0f},
                                           Speed{"At60", 60.0f}, Speed{"At80", 80.0f},
                                           Speed{"At100", 100.0f}),
                         orvant::test::CaseName());

}  // namespace
}  // namespace world
}  // namespace zelvanor
