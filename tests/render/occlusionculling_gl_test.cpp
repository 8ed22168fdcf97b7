/*
 * Checks that leaving out hidden objects lowers the number submitted without changing the picture.
 * Two algorithms share one scene, camera and renderer, one culling and one drawing everything, and
 * the culled image is compared byte for byte with the plain one. What the culler knows builds up
 * from frame to frame, so each test first draws frames to prepare it and then counts the frame
 * that matters.
 */
#include <IL/il.h>

#include <vector>

#include "render/framestats.h"
#include "render/occlusionculler.h"
#include "render/opengl/glrenderer.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/render_fixtures.h"
#include "scene/octreescene.h"

namespace {

using rendertest::CameraRig;
using rendertest::glowing;
using rendertest::makeObject;
using rendertest::makeRect;
using rendertest::Vec3;
using rendertest::Vec4;
using zelvanor::render::frameStats;
using zelvanor::render::GLRenderer;
using zelvanor::render::LiSPSMAlgorithm;
using zelvanor::render::OcclusionCuller;
using zelvanor::scene::OctreeScene;

using Image = std::vector<std::uint8_t>;

// A camera at the origin looking down -z; a white wall 4 units ahead hides a red box 10 ahead.
class OcclusionCullingGLTest : public rendertest::RenderGLTest {
protected:
    // DevIL has to be initialised before the algorithms load any image.
    static void SetUpTestSuite() { ilInit(); }

    void SetUp() override {
        RenderGLTest::SetUp();
        const int white = scene.addMaterial(glowing("white", Vec4(1, 1, 1, 1)));
        const int red = scene.addMaterial(glowing("red", Vec4(1, 0, 0, 1)));
        scene.add(makeObject(makeRect(-2, -2, 2, 2, -4, white), "wall"));
        scene.add(makeObject(makeRect(-1, -1, 1, 1, -10, red), "box"));
        scene.addCamera(&rig.camera);
        for (LiSPSMAlgorithm* algorithm : {&culling, &plain}) {
            algorithm->setRenderer(&renderer);
            algorithm->initialise();
        }
        plain.setOcclusionCulling(false);
    }

    // The frame's image and the objects it submitted.
    Image draw(LiSPSMAlgorithm& algorithm, std::uint64_t* submitted = nullptr) {
        // The counters are global, so clearing them here limits them to this one frame; in stereo
        // they add up both eyes.
        frameStats().reset();
        algorithm.render(&scene);
        if (submitted) *submitted = frameStats().objectsSubmitted;
        Image image(kWidth * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
        return image;
    }

    void moveEyeTo(float x) { rig.camera.setCamera(Vec3(x, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)); }

    OctreeScene scene;
    CameraRig rig{Vec3(0, 0, 0), Vec3(0, 0, -1)};
    GLRenderer renderer;
    // Both are declared after the renderer they point to, so they are destroyed before it.
    LiSPSMAlgorithm culling;
    LiSPSMAlgorithm plain;
};

// The first frame tests both against an empty depth, so both show and are trusted for a while.
TEST_F(OcclusionCullingGLTest, TheBoxBehindTheWallIsNotDrawnOnceTheWallIsKnown) {
    for (unsigned i = 0; i < OcclusionCuller::kTrustedFrames; ++i) draw(culling);
    std::uint64_t submitted = 0;
    const Image culled = draw(culling, &submitted);
    EXPECT_EQ(submitted, 1u) << "only the wall";
    // This has to be read before draw(plain), which resets the counters.
    EXPECT_GT(frameStats().occlusionQueries, 0u);
    EXPECT_EQ(culled, draw(plain));
}

// Seen from x = 4, the wall's right edge lies at slope (2 - 4) / 4 = -0.5 and the box spans (-1 -
// 4) / 10 = -0.5 to (1 - 4) / 10 = -0.3, so the wall covers none of it.
TEST_F(OcclusionCullingGLTest, TheBoxIsDrawnInTheFirstFrameItShows) {
    draw(culling);
    draw(culling);
    // From here the box shows beside the wall's edge.
    moveEyeTo(4.0f);
    std::uint64_t submitted = 0;
    const Image shown = draw(culling, &submitted);
    EXPECT_EQ(submitted, 2u);
    const Image expected = draw(plain);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(rendertest::colourNear(readPixel(10, kHeight / 2), 255, 0, 0)) << "the box";
}

TEST_F(OcclusionCullingGLTest, AnObjectThatTurnsHiddenStaysDrawnUntilItsQueryAnswers) {
    moveEyeTo(4.0f);
    draw(culling);
    moveEyeTo(0.0f);
    std::uint64_t submitted = 0;
    const Image image = draw(culling, &submitted);
    EXPECT_EQ(submitted, 2u) << "seen last frame, so drawn";
    EXPECT_EQ(image, draw(plain));
    // Stops at the first frame that leaves the box out, so the test depends on the longest span of
    // trust and not on the exact frame.
    for (unsigned i = 0; i < OcclusionCuller::kTrustedFrames && submitted == 2u; ++i) {
        draw(culling, &submitted);
    }
    EXPECT_EQ(submitted, 1u) << "asked again once its trust ran out";
}

TEST_F(OcclusionCullingGLTest, EachStereoEyeLeavesOutWhatItCannotSee) {
    renderer.enableStereo();
    for (unsigned i = 0; i < OcclusionCuller::kTrustedFrames; ++i) draw(culling);
    std::uint64_t submitted = 0;
    const Image culled = draw(culling, &submitted);
    // Drawn while stereo is still on, or the two images would differ in colour. Without culling
    // the count would be 4, wall and box for each eye.
    const Image expected = draw(plain);
    renderer.disableStereo();
    EXPECT_EQ(submitted, 2u) << "the wall for each eye";
    EXPECT_EQ(culled, expected);
}

}  // namespace
