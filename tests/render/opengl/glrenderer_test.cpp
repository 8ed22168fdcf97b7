/*
 * Draws rectangles through GLRenderer and reads the framebuffer and the frame counters back. The
 * usual path: a material goes into the scene, `rect` builds an object with its id, `submit` queues
 * it, `drawQueue` draws the queue sorted by material, and `readPixel` samples the colour. The
 * queue survives `drawQueue` and is emptied by `clearQueue`, so a test can draw it twice but must
 * clear it before counting a new set. Other tests cover buffer clearing, light indices, the camera
 * frustum and detail levels.
 */
#include "render/opengl/glrenderer.h"

#include <IL/il.h>

#include <memory>
#include <vector>

#include "geometry/boundingbox.h"
#include "materials/materialgroup.h"
#include "render/detail_fixtures.h"
#include "render/detaillevels.h"
#include "render/framestats.h"
#include "render/frustum.h"
#include "render/render_fixtures.h"
#include "scene/light.h"
#include "scene/octreescene.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

using orvant::test::tgaBytes;
using orvant::test::uniformPicture;
using rendertest::colourNear;
using rendertest::glowing;
using rendertest::makeObject;
using rendertest::makeRect;
using rendertest::Vec3;
using rendertest::Vec4;
using zelvanor::geometry::BoundingBox;
using zelvanor::geometry::Mesh;
using zelvanor::materials::Material;
using zelvanor::render::Frustum;
using zelvanor::render::GLRenderer;
using zelvanor::scene::Light;
using zelvanor::scene::OctreeScene;
using zelvanor::scene::SceneObject;

// Rectangles in window space (identity matrices) whose materials live in a scene.
class GLRendererGLTest : public rendertest::RenderGLTest {
protected:
    void SetUp() override {
        RenderGLTest::SetUp();
        renderer.setScene(&scene);
        // With lighting on, GL takes the colour from the material and ignores the current colour,
        // which is why the immediate mode test turns it off again.
        glEnable(GL_LIGHTING);
    }

    int addMaterial(const Material& material) { return scene.addMaterial(material); }
    Material* material(int id) { return scene.getMaterialById(id); }

    SceneObject* rect(float x0, float x1, int materialId) {
        // The fixture keeps both the mesh and the object, because the queue holds on to what was
        // submitted and callers get a bare pointer. Growing the vectors moves the unique_ptrs, not
        // what they point to, so earlier pointers stay valid.
        meshes.emplace_back(makeRect(x0, -1.0f, x1, 1.0f, 0.0f, materialId));
        objects.emplace_back(makeObject(meshes.back().get(), "rect"));
        return objects.back().get();
    }

    // Window column of the x coordinate at the identity projection.
    static int column(float x) { return static_cast<int>((x + 1.0f) * kWidth / 2); }

    OctreeScene scene;
    GLRenderer renderer;
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<SceneObject>> objects;
};

TEST_F(GLRendererGLTest, QueueDrawsRenderOrderZeroFirstAndTwoLast) {
    int red = addMaterial(glowing("red", Vec4(1, 0, 0, 1), 0));
    int green = addMaterial(glowing("green", Vec4(0, 1, 0, 1), 1));
    int blue = addMaterial(glowing("blue", Vec4(0, 0, 1, 1), 2));
    // Submitted last-first, overlapping pairwise: where two overlap, the later one shows.
    renderer.submit(rect(-0.2f, 1.0f, blue), 0);
    // Drawn in submission order, red would come last and cover the samples at -0.4 and 0.0, so
    // those two show that the queue is sorted.
    renderer.submit(rect(-0.6f, 0.6f, green), 0);
    renderer.submit(rect(-1.0f, 0.2f, red), 0);
    renderer.drawQueue();

    struct Case {
        float x;
        int r, g, b;
    } cases[] = {
        {-0.8f, 255, 0, 0},  // red only
        {-0.4f, 0, 255, 0},  // red then green
        {0.0f, 0, 0, 255},   // all three: blue last
        {0.4f, 0, 0, 255},   // green then blue
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(colourNear(readPixel(column(c.x), 32), c.r, c.g, c.b)) << "x " << c.x;
    }
}

TEST_F(GLRendererGLTest, SameRenderOrderDrawsInMaterialAddressOrder) {
    int first = addMaterial(glowing("first", Vec4(1, 0, 0, 1)));
    int second = addMaterial(glowing("second", Vec4(0, 1, 0, 1)));
    renderer.submit(rect(-1.0f, 1.0f, first), 0);
    renderer.submit(rect(-1.0f, 1.0f, second), 0);
    renderer.drawQueue();
    // With equal render orders the tie is broken by address, which allocation decides, so the
    // expected colour is worked out at run time: green if `second` lies higher, otherwise red.
    const bool secondIsLater = material(second) > material(first);
    EXPECT_TRUE(colourNear(readPixel(32, 32), secondIsLater ? 0 : 255, secondIsLater ? 255 : 0, 0));
}

TEST_F(GLRendererGLTest, DisabledMaterialQueuesAndDrawsNothingUntilReEnabled) {
    int id = addMaterial(glowing("off", Vec4(1, 1, 1, 1)));
    material(id)->setEnabled(0);
    SceneObject* object = rect(-1.0f, 1.0f, id);
    renderer.submit(object, 0);
    // The enabled flag is looked at in `submit`: the object never enters the queue, so enabling
    // the material later would not bring it back without the second `submit` below.
    EXPECT_TRUE(renderer.getQueue().empty());
    renderer.drawQueue();
    EXPECT_TRUE(colourNear(readPixel(32, 32), 0, 0, 0));

    material(id)->setEnabled(1);
    renderer.submit(object, 0);
    renderer.drawQueue();
    EXPECT_TRUE(colourNear(readPixel(32, 32), 255, 255, 255));
}

// Lit head-on by the default light, a white plaster wall is white whatever its placement's scale.
TEST_F(GLRendererGLTest, AScaledObjectIsLitAsBrightAsUnscaled) {
    Material plaster;
    plaster.setName("plaster");
    plaster.getColor().setDiffuse(Vec4(1, 1, 1, 1));
    plaster.getColor().setAmbient(Vec4(0, 0, 0, 1));
    plaster.getColor().setEmission(Vec4(0, 0, 0, 1));
    const int id = addMaterial(plaster);
    glEnable(GL_LIGHT0);
    for (float scale : {1.0f, 2.0f, 0.5f}) {
        SceneObject* wall = rect(-1.0f, 1.0f, id);
        const Vec3 facing(0, 0, 1);
        // Attribute 1 holds the normals, one per corner. They point along +z, from where GL's
        // light 0 shines by default, so the diffuse term is 1.
        meshes.back()->getVertexData()->setAttribute(1, {facing, facing, facing, facing});
        // GL transforms normals by the inverse transpose of the modelview matrix. At scale 2 a
        // unit normal comes out 0.5 long, which would halve the diffuse light to about 128 unless
        // normals are brought back to unit length; at scale 0.5 it comes out 2 long.
        wall->getTransform()->scale(scale);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        renderer.submit(wall, 0);
        renderer.drawQueue();
        EXPECT_TRUE(colourNear(readPixel(32, 32), 255, 255, 255, 3)) << "scale " << scale;
    }
    glDisable(GL_LIGHT0);
}

TEST_F(GLRendererGLTest, ImmediateModeDrawsWithTheCallersColour) {
    int id = addMaterial(glowing("red", Vec4(1, 0, 0, 1)));
    glDisable(GL_LIGHTING);
    renderer.setImmediateMode();
    renderer.setColor(0.0f, 1.0f, 0.0f, 1.0f);
    // After `setImmediateMode` the object is drawn inside `submit` itself: the pixel is green
    // without a `drawQueue`, and the queue stays empty. Green rather than the material's red shows
    // that the caller's colour counts.
    renderer.submit(rect(-1.0f, 0.0f, id), 1);
    EXPECT_TRUE(colourNear(readPixel(16, 32), 0, 255, 0));
    EXPECT_TRUE(colourNear(readPixel(48, 32), 0, 0, 0));
    EXPECT_TRUE(renderer.getQueue().empty());
}

TEST_F(GLRendererGLTest, WaterMaterialLeavesTheTextureMatrixIdentity) {
    int id = addMaterial(glowing("water", Vec4(0, 0, 1, 1)));
    material(id)->setMaterialId(1);
    renderer.submit(rect(-1.0f, 1.0f, id), 0);
    renderer.drawQueue();
    float matrix[16];
    glActiveTexture(GL_TEXTURE0);
    glGetFloatv(GL_TEXTURE_MATRIX, matrix);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, matrix[i]) << i;
    EXPECT_TRUE(colourNear(readPixel(32, 32), 0, 0, 255));
}

TEST_F(GLRendererGLTest, FullMaterialsBringTheBlendStateAlongOnlyThere) {
    Material additive = glowing("additive", Vec4(0.5f, 0, 0, 1));
    additive.getState().blend = true;
    // GL_ONE with GL_ONE adds: red 0.5 over a blue 0.5 background gives (128, 0, 128), where plain
    // replacement would lose the blue.
    additive.getState().blendSource = GL_ONE;
    additive.getState().blendDest = GL_ONE;
    int blended = addMaterial(additive);
    renderer.setSimpleMaterials(false);
    glClearColor(0, 0, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.submit(rect(-1.0f, 1.0f, blended), 0);
    renderer.drawQueue();
    EXPECT_TRUE(colourNear(readPixel(32, 32), 128, 0, 128));

    // In the simple way the state is not applied: the colour replaces what was there.
    renderer.setSimpleMaterials(true);
    // Blending is turned off by hand so that nothing left from the first draw can affect the
    // second. The rectangle needs no new `submit`, as it is still queued.
    glDisable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer.drawQueue();
    EXPECT_TRUE(colourNear(readPixel(32, 32), 128, 0, 0));
}

TEST_F(GLRendererGLTest, ClearFlagsSelectColourAndDepth) {
    struct Case {
        int flags;
        bool colourCleared, depthCleared;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        // Both buffers are first filled with white and 0.25, then the clear values change to black
        // and 1.0, so whatever still reads 255 or 0.25 after `clear` was left alone. Bit 0 of the
        // flags selects colour and bit 1 depth.
        glClearColor(1, 1, 1, 1);
        glClearDepth(0.25);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        renderer.clear(c.flags);
        float depth = 0;
        glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_EQ(c.colourCleared ? 0 : 255, readPixel(5, 5)[0]) << c.flags;
        EXPECT_NEAR(c.depthCleared ? 1.0f : 0.25f, depth, 1e-3f) << c.flags;
    }
}

TEST_F(GLRendererGLTest, SevenLightsAtMostAndFreedIndicesAreReused) {
    Light lights[8];
    // Indices run from 1 to 7, and the count is one more than the number of bound lights, so it
    // reads 8 when full. A refused light ends with index -1.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(renderer.addLight(&lights[i]));
        EXPECT_EQ(i + 1, lights[i].glIndex);
    }
    EXPECT_FALSE(renderer.addLight(&lights[7]));
    EXPECT_EQ(8, renderer.getLightCount());
    EXPECT_EQ(-1, lights[7].glIndex);

    // `lights[2]` held index 3, so removing it opens that gap, and the next light fills it.
    renderer.removeLight(&lights[2]);
    EXPECT_EQ(-1, lights[2].glIndex);
    ASSERT_TRUE(renderer.addLight(&lights[7]));
    EXPECT_EQ(3, lights[7].glIndex);
}

TEST_F(GLRendererGLTest, RemovingALightNeverBoundChangesNothing) {
    Light bound;
    Light stranger;
    ASSERT_TRUE(renderer.addLight(&bound));
    renderer.removeLight(&stranger);
    // Removal has to match the light itself, not just its index. The count of 2 is the one bound
    // light plus one, and the next light gets 2, straight after `bound`.
    stranger.glIndex = 5;  // claims an index nobody gave it
    renderer.removeLight(&stranger);
    EXPECT_EQ(2, renderer.getLightCount());
    Light next;
    ASSERT_TRUE(renderer.addLight(&next));
    EXPECT_EQ(2, next.glIndex);
    EXPECT_FALSE(renderer.addLight(nullptr));
}

TEST_F(GLRendererGLTest, CameraFrustumSortsBoxesOutsideCrossingInside) {
    rendertest::CameraRig rig(Vec3(0, 0, 0), Vec3(0, 0, -1));
    renderer.setMatrixMode(0);
    renderer.loadIdentity();
    renderer.setMatrixMode(1);
    renderer.loadIdentity();
    renderer.setCamera(&rig.camera);
    Frustum frustum;
    frustum.extractPlanes(renderer.getProjectionModelviewMatrix());
    struct Case {
        Vec3 min, max;
        int expected;
    } cases[] = {
        {{-1, -1, -11}, {1, 1, -9}, Frustum::kInside},
        {{-1, -1, 9}, {1, 1, 11}, Frustum::kOutside},           // behind the eye
        {{-50, -1, -11}, {-30, 1, -9}, Frustum::kOutside},      // far to the left
        {{-1, -1, -110}, {1, 1, -90}, Frustum::kIntersecting},  // across the far plane
        {{-30, -1, -11}, {0, 1, -9}, Frustum::kIntersecting},   // across the left plane
    };
    // The expectations bracket the planes: the fourth box runs from 90 to 110 units ahead and
    // crosses the far plane, while at about 10 units ahead the left plane lies between x = -30 and
    // -1.
    for (const Case& c : cases) {
        BoundingBox box(c.min, c.max);
        EXPECT_EQ(c.expected, frustum.testBox(&box)) << c.min.x << " " << c.min.z;
    }
}

}  // namespace

TEST_F(GLRendererGLTest, FrameStatsCountSubmissionsDrawCallsAndTriangles) {
    int id = addMaterial(glowing("white", Vec4(1, 1, 1, 1)));
    zelvanor::render::frameStats().reset();
    renderer.submit(rect(-1.0f, 0.0f, id), 0);
    renderer.submit(rect(0.0f, 1.0f, id), 0);
    renderer.drawQueue();
    renderer.drawQueue();
    const zelvanor::render::FrameStats& stats = zelvanor::render::frameStats();
    // Submissions count once per `submit`, but draws count per pass over the queue: 2 objects x 2
    // passes = 4 calls, and 4 x 2 triangles = 8.
    EXPECT_EQ(2u, stats.objectsSubmitted);
    EXPECT_EQ(4u, stats.drawCalls);
    // Each rectangle is two triangles.
    EXPECT_EQ(8u, stats.triangles);
}

// Two materials drawn one after the other that share their texture bind it once; the texture
// still shows on both and is unbound once the queue is drawn.
TEST_F(GLRendererGLTest, ConsecutiveMaterialsSharingATextureBindItOnce) {
    ilInit();
    orvant::test::TempDir dir;
    const std::string stone =
        dir.write("stone.tga", tgaBytes(uniformPicture(2, 2, {200, 100, 50, 255}), true));
    const std::string slate =
        dir.write("slate.tga", tgaBytes(uniformPicture(2, 2, {50, 100, 200, 255}), true));
    struct Case {
        const char* name;
        std::string left, right;
        std::uint64_t binds;
        int rightRed, rightBlue;
    } cases[] = {
        {"shared", stone, stone, 1, 200, 50},
        {"different", stone, slate, 2, 50, 200},
    };
    for (const Case& c : cases) {
        // Named after the case: the scene takes a material named like one it has as that one.
        Material left = glowing(std::string(c.name) + " left", Vec4(1, 1, 1, 1));
        left.setTextureFile(0, c.left);
        Material right = glowing(std::string(c.name) + " right", Vec4(1, 1, 1, 1));
        right.setTextureFile(0, c.right);
        glClear(GL_COLOR_BUFFER_BIT);
        zelvanor::render::frameStats().reset();
        renderer.submit(rect(-1.0f, 0.0f, addMaterial(left)), 0);
        renderer.submit(rect(0.0f, 1.0f, addMaterial(right)), 0);
        renderer.drawQueue();
        // Without this the second case would draw the first one's rectangles again and count four
        // materials instead of two.
        renderer.clearQueue();

        EXPECT_EQ(2u, zelvanor::render::frameStats().materialsApplied) << c.name;
        EXPECT_EQ(c.binds, zelvanor::render::frameStats().textureBinds) << c.name;
        EXPECT_TRUE(colourNear(readPixel(column(-0.5f), 32), 200, 100, 50)) << c.name;
        EXPECT_TRUE(colourNear(readPixel(column(0.5f), 32), c.rightRed, 100, c.rightBlue))
            << c.name;
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(0, bound) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.name;
    }
}

namespace {

// A ground of 2 × 32 × 32 triangles, 0.32 units across, at distance `away` straight ahead,
// with its simplified copies; counts the triangles one queued draw of it sends.
class GLRendererDetailGLTest : public GLRendererGLTest {
protected:
    std::uint64_t trianglesDrawnAt(float away, bool detailLevels) {
        detailtest::Grid g = detailtest::grid(32, detailtest::flat);
        // Grid steps of 1 shrink to 0.01 and x is centred: 0 becomes -0.16 and 32 becomes 0.16.
        // The ground lies one unit below the eye, about `away` units ahead.
        for (Vec3& p : g.positions) p = Vec3(p.x * 0.01f - 0.16f, -1.0f, p.z * 0.01f - away);
        auto* mesh = new Mesh();
        meshes.emplace_back(mesh);
        mesh->getVertexData()->setAttribute(0, g.positions);
        zelvanor::materials::MaterialGroup group;
        group.setMaterialId(addMaterial(glowing("white", Vec4(1, 1, 1, 1))));
        group.setIndices(g.indices);
        mesh->addMaterialGroup(&group);
        mesh->getMaterialGroups(-1)[0]->setDetailLevels(
            zelvanor::render::DetailLevels::make(g.positions, {}, g.indices));
        objects.emplace_back(makeObject(mesh, "ground"));

        rendertest::CameraRig rig(Vec3(0, 0, 0), Vec3(0, 0, -1));
        renderer.setDetailLevels(detailLevels);
        renderer.setCamera(&rig.camera);
        zelvanor::render::frameStats().reset();
        // Drops grounds queued by earlier calls, whose triangles would otherwise be added to this
        // count.
        renderer.clearQueue();
        renderer.submit(objects.back().get(), 0);
        renderer.drawQueue();
        return zelvanor::render::frameStats().triangles;
    }
};

TEST_F(GLRendererDetailGLTest, AFarObjectIsDrawnFromACoarseCopyOnlyWithDetailLevelsOn) {
    // The far ground lies beyond the camera's far plane, yet 2048 = 2 x 32 x 32 triangles are
    // counted: the figure is what was sent to GL, not what shows. From 5000 units away, 0.32 units
    // span 0.000064 of the distance, so a coarse copy is enough.
    EXPECT_EQ(2048u, trianglesDrawnAt(5000.0f, false));
    EXPECT_LT(trianglesDrawnAt(5000.0f, true), 300u);
    EXPECT_EQ(2048u, trianglesDrawnAt(2.0f, true)) << "near, a copy's edges would cover pixels";
}

}  // namespace
