/*
 * Checks which objects of a list end up owning pixels in an object id image. The fixture fills a
 * scene and loads a camera into the fixed-function matrices; `owners` then asks a fresh image and
 * gets back one flag per entry of `objects`, in list order. Tests alter the list or a material
 * beforehand and compare the flags.
 */
#include <memory>
#include <vector>

#include "render/objectidimage.h"
#include "render/render_fixtures.h"
#include "scene/octreescene.h"

namespace {

using rendertest::CameraRig;
using rendertest::glowing;
using rendertest::makeObject;
using rendertest::makeRect;
using rendertest::Vec3;
using rendertest::Vec4;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;

// A camera at the origin looking down -z at a near wall that hides a far box, with a side panel
// beside the wall that nothing hides.
class ObjectIdImageGLTest : public rendertest::RenderGLTest {
protected:
    void SetUp() override {
        RenderGLTest::SetUp();
        white = scene.addMaterial(glowing("white", Vec4(1, 1, 1, 1)));
        hiddenMaterial = scene.addMaterial(glowing("off", Vec4(1, 1, 1, 1)));
        // Seen from the origin, the wall spans 2/4 = 0.5 to each side, well over the box's 1/10 =
        // 0.1, and the panel starts at 4/8 = 0.5, just where the wall ends. The expected flags
        // follow this order.
        objects = {add(makeRect(-1, -1, 1, 1, -10, white), "far box"),
                   add(makeRect(-2, -2, 2, 2, -4, white), "near wall"),
                   add(makeRect(4, -1, 6, 1, -8, white), "side panel")};
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glMultMatrixf(rig.camera.getProjectionTransform()->getMatrix()->data());
        glMatrixMode(GL_MODELVIEW);
        glMultMatrixf(rig.camera.getViewTransform()->getMatrix()->data());
    }

    ISceneObject* add(zelvanor::geometry::Mesh* mesh, const char* name) {
        ISceneObject* object = makeObject(mesh, name);
        scene.add(object);
        return object;
    }

    std::vector<bool> owners() {
        auto image = zelvanor::render::createObjectIdImage(kWidth, kHeight);
        std::vector<bool> found;
        image->findOwners(scene, objects, found);
        return found;
    }

    OctreeScene scene;
    CameraRig rig{Vec3(0, 0, 0), Vec3(0, 0, -1)};
    int white = 0;
    int hiddenMaterial = 0;
    std::vector<ISceneObject*> objects;
};

TEST_F(ObjectIdImageGLTest, AnObjectBehindANearerOneOwnsNoPixel) {
    EXPECT_EQ(owners(), (std::vector<bool>{false, true, true}));
}

TEST_F(ObjectIdImageGLTest, WithoutTheNearWallTheFarBoxOwnsPixels) {
    // The wall leaves the list but stays in the scene, so the box turning visible shows that
    // unlisted objects hide nothing.
    objects.erase(objects.begin() + 1);
    EXPECT_EQ(owners(), (std::vector<bool>{true, true}));
}

TEST_F(ObjectIdImageGLTest, TheWindowKeepsItsImageAndViewport) {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    owners();
    EXPECT_TRUE(rendertest::colourNear(readPixel(kWidth / 2, kHeight / 2), 0, 0, 255));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
}

TEST_F(ObjectIdImageGLTest, AWallOfADisabledMaterialHidesNothing) {
    // The new wall has a material of its own, since disabling the shared `white` would take the
    // box and the panel out too.
    auto* wall = makeRect(-2, -2, 2, 2, -4, hiddenMaterial);
    objects[1]->setRenderable(wall);
    scene.getMaterial(hiddenMaterial)->setEnabled(0);
    EXPECT_EQ(owners(), (std::vector<bool>{true, false, true}));
    delete wall;
}

}  // namespace
