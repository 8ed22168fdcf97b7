#include <IL/il.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "render/framestats.h"
#include "render/opengl/glrenderer.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/processclock.h"
#include "render/render_fixtures.h"
#include "scene/light.h"
#include "scene/octreescene.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

using orvant::test::bmpBytes;
using orvant::test::TempDir;
using orvant::test::uniformPicture;
using rendertest::CameraRig;
using rendertest::colourNear;
using rendertest::glowing;
using rendertest::makeObject;
using rendertest::makeQuad;
using rendertest::makeRect;
using rendertest::Vec3;
using rendertest::Vec4;
using zelvanor::render::GLRenderer;
using zelvanor::render::LiSPSMAlgorithm;
using zelvanor::scene::Light;
using zelvanor::scene::OctreeScene;

// A white wall 5 units in front of a camera at the origin looking down -z, drawn by the
// algorithm with its own renderer.
class LiSPSMAlgorithmGLTest : public rendertest::RenderGLTest {
protected:
    static void SetUpTestSuite() { ilInit(); }

    void SetUp() override {
        RenderGLTest::SetUp();
        white = scene.addMaterial(glowing("white", Vec4(1, 1, 1, 1)));
        scene.addCamera(&rig.camera);
        sun.name = "Sun";
        sun.colour = Vec4(1, 1, 1, 1);
        sun.direction = Vec3(0, 1, 0);
        algorithm.setRenderer(&renderer);
        algorithm.initialise();
    }

    void addWall() { scene.add(makeObject(makeRect(-5, -5, 5, 5, -5, white), "wall")); }

    // The water object: a small horizontal patch lying kWaterHeight above its origin, placed so
    // that the surface is at level.
    void addWater(float level) {
        const float h = LiSPSMAlgorithm::kWaterHeight;
        auto* patch =
            makeQuad(Vec3(-1, h, -1), Vec3(0, h, -1), Vec3(0, h, -3), Vec3(-1, h, -3), white);
        scene.add(makeObject(patch, LiSPSMAlgorithm::kWaterObject, level - h));
    }

    OctreeScene scene;
    CameraRig rig{Vec3(0, 0, 0), Vec3(0, 0, -1)};
    Light sun;
    GLRenderer renderer;
    LiSPSMAlgorithm algorithm;
    int white = 0;
};

TEST_F(LiSPSMAlgorithmGLTest, AboveTheWaterEverythingIsDrawnUnfogged) {
    scene.addLight(&sun);
    addWall();
    addWater(-3.0f);
    algorithm.render(&scene);
    EXPECT_TRUE(colourNear(readPixel(48, 56), 255, 255, 255));
    EXPECT_TRUE(colourNear(readPixel(48, 8), 255, 255, 255));
    EXPECT_EQ(-1, sun.glIndex);
    EXPECT_EQ(1, renderer.getLightCount());
}

TEST_F(LiSPSMAlgorithmGLTest, JustBelowTheWaterOnlyTheSubmergedPartIsFogged) {
    scene.addLight(&sun);
    addWall();
    addWater(0.1f);  // the eye is 0.1 below the surface
    algorithm.render(&scene);

    EXPECT_TRUE(colourNear(readPixel(48, 56), 255, 255, 255)) << "above the level";
    auto below = readPixel(48, 8);
    // Blended towards the blue-green fog colour (0.3, 0.48, 0.57) at about a fifth.
    EXPECT_LT(below[0], 235);
    EXPECT_GT(below[0], 200);
    EXPECT_LT(below[0], below[1]);
    EXPECT_LT(below[1], below[2]);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

// Each of the two passes clips away the other side of the level, so an object lying wholly on
// one side is sent only to its own side's pass; one that crosses the level goes to both.
TEST_F(LiSPSMAlgorithmGLTest, UnderWaterAnObjectOnOneSideOfTheLevelIsDrawnOnce) {
    scene.addLight(&sun);
    addWall();
    addWater(0.1f);
    algorithm.render(&scene);
    zelvanor::render::frameStats().reset();
    algorithm.render(&scene);
    const std::uint64_t withoutRects = zelvanor::render::frameStats().triangles;

    scene.add(makeObject(makeRect(1, 1, 2, 2, -4, white), "above"));
    scene.add(makeObject(makeRect(1, -2, 2, -1, -4, white), "below"));
    algorithm.render(&scene);
    zelvanor::render::frameStats().reset();
    algorithm.render(&scene);
    EXPECT_EQ(withoutRects + 4, zelvanor::render::frameStats().triangles);
    auto below = readPixel(48, 8);
    EXPECT_LT(below[0], 235) << "the wall under the level is still fogged";
}

// With the eye just above the surface the near plane cuts the surface away at the bottom of the
// view: what lies under the water there is fogged all the same.
TEST_F(LiSPSMAlgorithmGLTest, AtTheSurfaceTheSubmergedPartIsFoggedToo) {
    scene.addLight(&sun);
    addWall();
    addWater(-0.03f);
    algorithm.render(&scene);
    EXPECT_TRUE(colourNear(readPixel(48, 56), 255, 255, 255)) << "above the level";
    auto below = readPixel(48, 8);
    EXPECT_LT(below[0], 235);
    EXPECT_LT(below[0], below[2]);
}

TEST_F(LiSPSMAlgorithmGLTest, StereoEyesWriteCyanThenRedAndTheShiftReturnsToZero) {
    scene.addLight(&sun);
    // Close to the eye, so the two eyes see the x = 0 edges 20 pixels apart.
    scene.add(makeObject(makeRect(0, 0, 1, 0.1f, -0.2f, white), "right, upper half"));
    scene.add(makeObject(makeRect(-1, -0.1f, 0, 0, -0.2f, white), "left, lower half"));
    renderer.enableStereo();
    algorithm.render(&scene);

    struct Case {
        int x, y;
        int r, g, b;
        const char* seenBy;
    } cases[] = {
        {32, 48, 0, 255, 255, "first eye only"},
        {32, 16, 255, 0, 0, "second eye only"},
        {56, 48, 255, 255, 255, "both eyes"},
        {8, 16, 255, 255, 255, "both eyes, depth cleared between them"},
        {8, 48, 0, 0, 0, "neither"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(colourNear(readPixel(c.x, c.y), c.r, c.g, c.b)) << c.seenBy;
    }
    EXPECT_EQ(0.0f, rig.camera.getEyeShift());
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_TRUE(mask[0] && mask[1] && mask[2] && mask[3]);
}

TEST_F(LiSPSMAlgorithmGLTest, InactiveCameraIsSkippedEntirely) {
    addWall();
    rig.camera.setInactive();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    algorithm.render(&scene);
    EXPECT_TRUE(colourNear(readPixel(32, 32), 0, 0, 255));
}

TEST_F(LiSPSMAlgorithmGLTest, WithoutTheSunTheSceneIsDrawnWithoutIt) {
    addWall();
    algorithm.render(&scene);
    EXPECT_TRUE(colourNear(readPixel(32, 32), 255, 255, 255));
    EXPECT_EQ(1, renderer.getLightCount());
}

TEST_F(LiSPSMAlgorithmGLTest, WithEveryLightTakenTheSunIsLeftOut) {
    scene.addLight(&sun);
    addWall();
    Light taken[7];
    for (Light& light : taken) ASSERT_TRUE(renderer.addLight(&light));
    algorithm.render(&scene);
    EXPECT_TRUE(colourNear(readPixel(32, 32), 255, 255, 255));
    EXPECT_EQ(-1, sun.glIndex);
    EXPECT_EQ(8, renderer.getLightCount());
    for (int i = 0; i < 7; ++i) EXPECT_EQ(i + 1, taken[i].glIndex);
}

// The surface faces up, so from below only the last pass, culling front faces, draws it.
TEST_F(LiSPSMAlgorithmGLTest, UnderWaterTheSurfaceIsSeenFromBelow) {
    glEnable(GL_CULL_FACE);
    const int blue = scene.addMaterial(glowing("blue", Vec4(0, 0, 1, 1)));
    const float h = LiSPSMAlgorithm::kWaterHeight;
    auto* surface = makeQuad(Vec3(-5, h, 5), Vec3(5, h, 5), Vec3(5, h, -5), Vec3(-5, h, -5), blue);
    scene.add(makeObject(surface, LiSPSMAlgorithm::kWaterObject, 1.0f - h));
    rig.camera.setCamera(Vec3(0, 0, 0), Vec3(0, 1, -1), Vec3(0, 1, 0));
    algorithm.render(&scene);
    EXPECT_TRUE(colourNear(readPixel(32, 32), 0, 0, 255));
}

// Caustics are drawn on texture unit 1, whose texture matrix keeps the frame's translation.
TEST_F(LiSPSMAlgorithmGLTest, UnderWaterCausticsDarkenOnlyTheSubmergedPartAndCircleWithTime) {
    TempDir root;
    root.write("texturas/caustic.jpg", bmpBytes(uniformPicture(8, 8, {128, 128, 128, 255})));
    std::filesystem::create_directories(root.file("work"));
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root.file("work"));
    LiSPSMAlgorithm withCaustics;
    withCaustics.setRenderer(&renderer);
    withCaustics.initialise();
    std::filesystem::current_path(previous);

    scene.addLight(&sun);
    addWall();
    addWater(0.1f);
    const double before = zelvanor::render::processMilliseconds();
    withCaustics.render(&scene);
    const double after = zelvanor::render::processMilliseconds();

    EXPECT_TRUE(colourNear(readPixel(48, 56), 255, 255, 255)) << "above the level";
    // Half-grey caustics halve the wall before the fog tints it: well below the fog-only 200s.
    auto below = readPixel(48, 8);
    EXPECT_LT(below[0], 150);
    EXPECT_GT(below[0], 90);

    GLfloat matrix[16];
    glActiveTexture(GL_TEXTURE1);
    glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    glLoadIdentity();
    glActiveTexture(GL_TEXTURE0);
    EXPECT_NEAR(1.0, std::hypot(matrix[12], matrix[13]), 1e-5);
    // Two degrees per second: (sin a, cos a) with a taken from the clock during the frame.
    const double perMs = 2.0 / 1000.0 * M_PI / 180.0;
    const double angle = std::atan2(matrix[12], matrix[13]);
    EXPECT_GE(angle, before * perMs - 1e-5);
    EXPECT_LE(angle, after * perMs + 1e-5);
}

}  // namespace
