/*
 * Draws rectangles through the shared render manager and checks the index a pick returns for a
 * window position and the pixels a scene draw leaves. The fixture owns the meshes and objects for
 * picking and passes the manager a list of plain pointers, whose order gives the indices that pick
 * reports. To choose where to click, windowX and windowY repeat the perspective that CameraRig
 * sets up. The manager is a single instance, so a test must allow for algorithms installed before
 * it.
 */
#include <IL/il.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "support/test_images.h"
#include "render/irenderalgorithm.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/render_fixtures.h"
#include "render/rendermanager.h"
#include "scene/octreescene.h"
#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using rendertest::CameraRig;
using rendertest::colourNear;
using rendertest::glowing;
using rendertest::makeObject;
using rendertest::makeRect;
using rendertest::Vec3;
using rendertest::Vec4;
using zelvanor::geometry::Mesh;
using zelvanor::render::Edition;
using zelvanor::render::RenderManager;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;
using zelvanor::scene::SceneObject;

RenderManager& manager() {
    return *RenderManager::instance();
}

// Picking and scene drawing through the shared manager, with a camera at the origin looking
// down -z at rectangles 5 units away.
class RenderManagerGLTest : public rendertest::RenderGLTest {
protected:
    static void SetUpTestSuite() { ilInit(); }

    void SetUp() override {
        RenderGLTest::SetUp();
        // rect builds its meshes with this id, so the material has to be added before the first
        // rectangle.
        material = scene.addMaterial(glowing("white", Vec4(1, 1, 1, 1)));
    }

    // A rectangle centred on (x, y) at z = -5.
    ISceneObject* rect(float x, float y, float halfWidth, float halfHeight) {
        meshes.emplace_back(
            makeRect(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, -5, material));
        objects.emplace_back(makeObject(meshes.back().get(), "rect"));
        // These pointers stay valid when the vectors grow: the unique_ptrs move, the objects they
        // own do not.
        list.push_back(objects.back().get());
        return list.back();
    }

    // Window position (from the top) of the point (x, y, -5).
    static int windowX(float x) { return static_cast<int>(32 + x / 5 / kTan30 * 32); }
    // At distance 5 the visible half-height is 5 * tan 30, about 2.89, and it maps to 32 pixels,
    // half the window. Rows count down from the top, hence the minus: y = 1 gives 32 - 11.09 =
    // 20.91, cut to row 20.
    static int windowY(float y) { return static_cast<int>(32 - y / 5 / kTan30 * 32); }

    static constexpr float kTan30 = 0.57735027f;
    OctreeScene scene;
    int material = 0;
    // Declared before objects and so destroyed after them, which keeps each mesh alive as long as
    // the object that draws it.
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<ISceneObject*> list;
};

TEST_F(RenderManagerGLTest, PickFindsTheSecondOfThreeAndNothingOnTheBackground) {
    rect(-1.8f, 0, 0.7f, 1);
    rect(0, 0, 0.7f, 1);
    rect(1.8f, 0, 0.7f, 1);
    // A background whose colour equals the second object's pick colour must not be read as it.
    const Vec4 backgrounds[] = {Vec4(0, 0, 0, 1), Vec4(20 / 255.0f, 0, 0, 1)};
    // Index 1 is picked by red 10 + 10 * 1 = 20, the value the second background uses.
    for (const Vec4& background : backgrounds) {
        CameraRig rig(Vec3(0, 0, 0), Vec3(0, 0, -1), background);
        EXPECT_EQ(1, manager().pick(windowX(0), windowY(0), list, &rig.camera));
        EXPECT_EQ(0, manager().pick(windowX(-1.8f), windowY(0), list, &rig.camera));
        // The rectangles reach up to y = 1, about row 20, so row 3 shows only background.
        EXPECT_EQ(-1, manager().pick(windowX(0), 3, list, &rig.camera));
    }
}

TEST_F(RenderManagerGLTest, ThirtyObjectsAreAllTellableApart) {
    // Six columns by five rows of small rectangles.
    auto centreX = [](int i) { return -2.2f + 0.88f * (i % 6); };
    auto centreY = [](int i) { return 2.0f - 1.0f * (i / 6); };
    // Thirty goes past the 25 objects whose pick colours differ in red alone. Columns 0.88 apart
    // with rectangles 0.6 wide leave gaps, so none covers its neighbour.
    for (int i = 0; i < 30; ++i) rect(centreX(i), centreY(i), 0.3f, 0.3f);
    CameraRig rig(Vec3(0, 0, 0), Vec3(0, 0, -1));
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(i, manager().pick(windowX(centreX(i)), windowY(centreY(i)), list, &rig.camera));
    }
}

TEST_F(RenderManagerGLTest, SceneDrawHandsTheSceneToTheInstalledAlgorithm) {
    // An earlier test may have left an algorithm installed, so one is added only if there is none.
    if (manager().getAlgorithms().empty()) {
        ASSERT_TRUE(manager().addAlgorithm(zelvanor::render::LiSPSMAlgorithm::kName));
    }
    CameraRig rig(Vec3(0, 0, 0), Vec3(0, 0, -1));
    scene.addCamera(&rig.camera);
    // The scene deletes this object and its mesh, so unlike those from rect they must not go into
    // the fixture's vectors, which would delete them again.
    scene.add(makeObject(makeRect(-1, -1, 1, 1, -5, material), "wall"));
    scene.setRenderer(&manager());
    scene.draw();
    EXPECT_TRUE(colourNear(readPixel(32, 32), 255, 255, 255));
    // The wall covers roughly pixels 21 to 43 each way, so this corner lies outside it and shows
    // the rig's black background.
    EXPECT_TRUE(colourNear(readPixel(2, 2), 0, 0, 0));
}

}  // namespace
