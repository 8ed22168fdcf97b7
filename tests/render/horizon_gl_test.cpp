#include <IL/il.h>

#include "render/haze.h"
#include "render/opengl/glrenderer.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/render_fixtures.h"
#include "scene/octreescene.h"
#include "support/golden_image.h"

namespace {

using rendertest::CameraRig;
using rendertest::colourNear;
using rendertest::glowing;
using rendertest::makeObject;
using rendertest::makeQuad;
using rendertest::makeRect;
using rendertest::Vec3;
using rendertest::Vec4;
using zelvanor::render::GLRenderer;
using zelvanor::render::kHazeColour;
using zelvanor::render::LiSPSMAlgorithm;
using zelvanor::scene::OctreeScene;

int level(float channel) {
    return static_cast<int>(channel * 255 + 0.5f);
}

const Vec4 kHaze(kHazeColour[0], kHazeColour[1], kHazeColour[2], 1);
const int kHazeRed = level(kHazeColour[0]), kHazeGreen = level(kHazeColour[1]),
          kHazeBlue = level(kHazeColour[2]);

// A grey ground and a sky drawn by the algorithm, the eye 2 units above the ground looking along
// it; the view is cleared to the haze colour, as the viewer's is.
class HorizonGLTest : public rendertest::RenderGLTest {
protected:
    static void SetUpTestSuite() { ilInit(); }

    void SetUp() override {
        RenderGLTest::SetUp();
        grey = scene.addMaterial(glowing("grey", Vec4(0.5f, 0.5f, 0.5f, 1)));
        zelvanor::materials::Material skyMaterial = glowing("skydome", Vec4(0, 0, 0, 1));
        skyMaterial.setMaterialId(4);
        sky = scene.addMaterial(skyMaterial);
        rig.camera.setPerspective(60.0f, 0.3f, 10000.0f);
        scene.addCamera(&rig.camera);
        algorithm.setRenderer(&renderer);
        algorithm.initialise();
        glColor4f(0.2f, 0.4f, 0.9f, 1.0f);
    }

    void addWall(float z, int material) {
        scene.add(makeObject(makeRect(-2000, -2000, 2000, 2000, z, material), "wall"));
    }

    OctreeScene scene;
    CameraRig rig{Vec3(0, 2, 0), Vec3(0, 0, -1), kHaze};
    GLRenderer renderer;
    LiSPSMAlgorithm algorithm;
    int grey = 0;
    int sky = 0;
};

// A near wall on the left half of the view, a far one behind everything.
TEST_F(HorizonGLTest, NearThingsKeepTheirColourAndDistantOnesTakeTheHaze) {
    scene.add(makeObject(makeRect(-2000, -2000, 0, 2000, -5, grey), "near"));
    addWall(-700, grey);
    algorithm.render(&scene);
    EXPECT_TRUE(colourNear(readPixel(10, 32), 128, 128, 128, 3)) << "near";
    EXPECT_TRUE(colourNear(readPixel(54, 32), kHazeRed, kHazeGreen, kHazeBlue, 8)) << "far";
}

TEST_F(HorizonGLTest, TheSkyIsNotHazed) {
    addWall(-700, sky);
    algorithm.render(&scene);
    EXPECT_TRUE(colourNear(readPixel(32, 32), 51, 102, 230, 3));
    EXPECT_FALSE(glIsEnabled(GL_FOG));
}

// Ground to 800 units seen from 60 up, sky beyond it: the ground fades into the haze towards the
// horizon, and nothing is black.
TEST_F(HorizonGLTest, GroundMeetsTheSkyInHaze) {
    scene.add(makeObject(
        makeQuad(Vec3(-800, 0, 0), Vec3(800, 0, 0), Vec3(800, 0, -800), Vec3(-800, 0, -800), grey),
        "ground"));
    scene.add(makeObject(makeRect(-3000, 0, 3000, 3000, -900, sky), "sky"));
    rig.camera.setCamera(Vec3(0, 60, 0), Vec3(0, -0.25f, -1), Vec3(0, 1, 0));
    algorithm.render(&scene);
    EXPECT_TRUE(orvant::test::matchesGolden("horizon", kWidth, kHeight, 6));
}

}  // namespace
