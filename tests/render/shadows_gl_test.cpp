#include <IL/il.h>

#include <functional>
#include <vector>

#include "render/framestats.h"
#include "render/opengl/glrenderer.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/render_fixtures.h"
#include "scene/light.h"
#include "scene/octreescene.h"
#include "support/case_name.h"
#include "support/golden_image.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

using rendertest::CameraRig;
using rendertest::makeObject;
using rendertest::Vec3;
using rendertest::Vec4;
using zelvanor::geometry::Mesh;
using zelvanor::render::GLRenderer;
using zelvanor::render::LiSPSMAlgorithm;
using zelvanor::scene::Light;
using zelvanor::scene::OctreeScene;

struct FaceAxes {
    Vec3 normal, across, up;  // across x up = normal: corners run counter-clockwise outside
};

const FaceAxes kBoxFaces[] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

Vec3 times(const Vec3& a, const Vec3& b) {
    return Vec3(a.x * b.x, a.y * b.y, a.z * b.z);
}

// An axis-aligned box from lo to hi with outward normals, lit like the town's walls; the scene
// object drawing it deletes it.
Mesh* makeBox(const Vec3& lo, const Vec3& hi, int materialId) {
    const Vec3 centre = Vec3(lo).add(hi).scale(0.5f);
    const Vec3 half = Vec3(hi).subtract(lo).scale(0.5f);
    zelvanor::render::AttributeList corners, normals;
    zelvanor::materials::MaterialGroup group;
    std::vector<unsigned> indices;
    for (const FaceAxes& face : kBoxFaces) {
        const unsigned first = static_cast<unsigned>(corners.size());
        for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
            Vec3 offset =
                Vec3(face.normal).add(Vec3(face.across).scale(a)).add(Vec3(face.up).scale(b));
            corners.push_back(Vec3(centre).add(times(offset, half)));
            normals.push_back(face.normal);
        }
        for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + i);
    }
    auto* mesh = new Mesh();
    mesh->getVertexData()->setAttribute(zelvanor::render::ATTRIBUTE_POSITION, corners);
    mesh->getVertexData()->setAttribute(zelvanor::render::ATTRIBUTE_NORMAL, normals);
    group.setMaterialId(materialId);
    group.setIndices(indices);
    mesh->addMaterialGroup(&group);
    return mesh;
}

zelvanor::materials::Material matte(const std::string& name, float diffuse) {
    zelvanor::materials::Material material;
    material.setName(name);
    material.getColor().setAmbient(Vec4(1, 1, 1, 1));
    material.getColor().setDiffuse(Vec4(diffuse, diffuse, diffuse, 1));
    material.getColor().setSpecular(Vec4(0, 0, 0, 1));
    material.getColor().setEmission(Vec4(0, 0, 0, 1));
    return material;
}

// A 40 x 40 lit ground with a 2-unit cube on it, seen from above and to the south; the sun
// stands 45 degrees up in the west (-x), so the cube's shadow falls east of it, to x = 3.
class ShadowsGLTest : public rendertest::RenderGLTest {
protected:
    static void SetUpTestSuite() { ilInit(); }

    void SetUp() override {
        RenderGLTest::SetUp();
        const int ground = scene.addMaterial(matte("ground", 0.6f));
        addBox(Vec3(-20, -1, -20), Vec3(20, 0, 20), ground, "ground");
        addBox(Vec3(-1, 0, -1), Vec3(1, 2, 1), ground, "cube");
        rig.camera.setPerspective(60.0f, 0.3f, 10000.0f);
        rig.camera.setCamera(Vec3(1, 9, 9), Vec3(0, -1, -1).normalized(), Vec3(0, 1, 0));
        scene.addCamera(&rig.camera);
        sun.name = "Sun";
        sun.direction = Vec3(-1, 1, 0);
        sun.colour = Vec4(0.9f, 0.9f, 0.9f, 0);
        scene.addLight(&sun);
        algorithm.setRenderer(&renderer);
        algorithm.initialise();
    }

    void addBox(const Vec3& lo, const Vec3& hi, int material, const char* name) {
        scene.add(makeObject(makeBox(lo, hi, material), name));
    }

    // The window pixel a point is drawn at.
    rendertest::Rgba pixelAt(Vec3 point) {
        zelvanor::math::Mat4 toClip(*rig.camera.getProjectionTransform()->getMatrix());
        toClip.multiply(*rig.camera.getViewTransform()->getMatrix());
        toClip.transformPoint(point);
        return readPixel(static_cast<int>((point.x + 1) * 0.5f * kWidth),
                         static_cast<int>((point.y + 1) * 0.5f * kHeight));
    }

    rendertest::Rgba groundAt(float x, float z) { return pixelAt(Vec3(x, 0, z)); }

    std::vector<std::uint8_t> frame(bool shadows) {
        renderer.setShadows(shadows);
        algorithm.render(&scene);
        std::vector<std::uint8_t> pixels(kWidth * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    OctreeScene scene;
    CameraRig rig{Vec3(0, 0, 0), Vec3(0, 0, -1), Vec4(0.3f, 0.5f, 0.8f, 1)};
    Light sun;
    GLRenderer renderer;
    LiSPSMAlgorithm algorithm;
};

// Lit ground: scene ambient 0.2 x 0.6 (the diffuse colour is the ambient one too) plus the sun,
// 0.9 x 0.6 x cos 45 degrees; in shade the ambient alone.
constexpr int kSunlit = 128;
constexpr int kShade = 31;

struct GroundCase {
    const char* name;
    float x, z;
    bool shaded;
};

class ShadowPlacementGLTest : public ShadowsGLTest,
                              public ::testing::WithParamInterface<GroundCase> {};

TEST_P(ShadowPlacementGLTest, TheCubeShadesTheGroundWhereTheSunPutsIt) {
    frame(true);
    const GroundCase& c = GetParam();
    EXPECT_TRUE(rendertest::colourNear(groundAt(c.x, c.z), c.shaded ? kShade : kSunlit,
                                       c.shaded ? kShade : kSunlit, c.shaded ? kShade : kSunlit,
                                       4));
}

INSTANTIATE_TEST_SUITE_P(Ground, ShadowPlacementGLTest,
                         ::testing::Values(GroundCase{"EastOfTheCube", 2.2f, 0, true},
                                           GroundCase{"FarEastOfTheCube", 2.8f, 0.5f, true},
                                           GroundCase{"WestOfTheCube", -2.5f, 0, false},
                                           GroundCase{"BeyondTheShadow", 4.5f, 0, false},
                                           GroundCase{"BesideTheShadow", 2.2f, 2.5f, false}),
                         orvant::test::CaseName());

TEST_F(ShadowsGLTest, WithShadowsOffNothingIsShaded) {
    frame(false);
    EXPECT_TRUE(rendertest::colourNear(groundAt(2.2f, 0), kSunlit, kSunlit, kSunlit, 4));
}

// Shadows on, then off again: the frame must be the one drawn before shadows were ever used, so
// nothing of the shadow pass (framebuffer, offset, shader, texture units) outlives it.
TEST_F(ShadowsGLTest, OffDrawsExactlyWhatWasDrawnBeforeShadowsExisted) {
    const std::vector<std::uint8_t> before = frame(false);
    frame(true);
    EXPECT_TRUE(before == frame(false));
}

TEST_F(ShadowsGLTest, SunlitSurfacesKeepTheirColourWithShadowsOn) {
    const std::vector<std::uint8_t> off = frame(false);
    const std::vector<std::uint8_t> on = frame(true);
    int changed = 0;
    for (std::size_t i = 0; i < on.size(); ++i) {
        if (std::abs(on[i] - off[i]) > 3) ++changed;
    }
    // Only the cube's shadow differs: well under a tenth of the view.
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, static_cast<int>(on.size() / 10));
}

// Objects a frame submits: the view's, plus the casters of every depth map it draws again.
std::uint64_t submittedBy(const std::function<void()>& drawFrame) {
    zelvanor::render::frameStats().reset();
    drawFrame();
    return zelvanor::render::frameStats().objectsSubmitted;
}

// The maps belong to the place, not the view: turning draws none of them again.
TEST_F(ShadowsGLTest, TurningInPlaceDrawsNoDepthMapAgain) {
    const std::uint64_t viewOnly = submittedBy([&] { frame(false); });
    const std::uint64_t first = submittedBy([&] { frame(true); });
    EXPECT_GT(first, viewOnly);
    rig.camera.getDirection() = Vec3(0.3f, -1, -1).normalized();
    EXPECT_EQ(submittedBy([&] { frame(true); }), viewOnly);
    EXPECT_TRUE(rendertest::colourNear(groundAt(2.2f, 0), kShade, kShade, kShade, 4));
}

// A caster that moves takes its shadow along although the eye stands still.
TEST_F(ShadowsGLTest, AMovedCasterTakesItsShadowAlong) {
    frame(true);
    scene.getObject("cube")->getTransform()->setTranslation(0, 0, -4);
    frame(true);
    EXPECT_TRUE(rendertest::colourNear(groundAt(2.2f, 0), kSunlit, kSunlit, kSunlit, 4));
    EXPECT_TRUE(rendertest::colourNear(groundAt(2.2f, -4), kShade, kShade, kShade, 4));
}

// The material id of the sky: drawn without light.
constexpr int kUnlit = 4;

struct MaterialCase {
    const char* name;
    bool textured;
    bool lit;
};

class ShadowMaterialGLTest : public ShadowsGLTest,
                             public ::testing::WithParamInterface<MaterialCase> {};

// A low slab east of the cube, half in its shadow, drawn with the case's material: lit materials,
// textured or not, are shaded in the shadow and keep their colour in the sun; unlit ones (the
// sky) take no sunlight and look exactly as without shadows.
TEST_P(ShadowMaterialGLTest, ShadesLitMaterialsOnly) {
    const MaterialCase& c = GetParam();
    orvant::test::TempDir dir;
    zelvanor::materials::Material material = matte(c.name, 0.6f);
    if (c.textured) {
        const orvant::test::Picture stone = orvant::test::uniformPicture(2, 2, {200, 100, 50, 255});
        material.setTextureFile(0, dir.write("slab.tga", orvant::test::tgaBytes(stone, true)));
    }
    if (!c.lit) material.setMaterialId(kUnlit);
    addBox(Vec3(1.5f, 0, -0.5f), Vec3(5, 0.1f, 0.5f), scene.addMaterial(material), "slab");
    const Vec3 inShadow(2.2f, 0.1f, 0), inSun(4.2f, 0.1f, 0);
    frame(false);
    const rendertest::Rgba shadeOff = pixelAt(inShadow), sunOff = pixelAt(inSun);
    frame(true);
    const rendertest::Rgba shadeOn = pixelAt(inShadow), sunOn = pixelAt(inSun);
    EXPECT_TRUE(rendertest::colourNear(sunOn, sunOff[0], sunOff[1], sunOff[2], 3));
    if (c.lit) {
        for (int i = 0; i < 3; ++i) EXPECT_LT(shadeOn[i], shadeOff[i] * 0.6f) << i;
    } else {
        EXPECT_EQ(shadeOn, shadeOff);
        EXPECT_EQ(sunOn, sunOff);
    }
}

INSTANTIATE_TEST_SUITE_P(Materials, ShadowMaterialGLTest,
                         ::testing::Values(MaterialCase{"Matte", false, true},
                                           MaterialCase{"Textured", true, true},
                                           MaterialCase{"Unlit", false, false},
                                           MaterialCase{"UnlitTextured", true, false}),
                         orvant::test::CaseName());

struct GoldenCase {
    const char* name;
    const char* image;
    bool shadows;
};

class ShadowGoldenGLTest : public ShadowsGLTest,
                           public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(ShadowGoldenGLTest, MatchesItsGoldenImage) {
    frame(GetParam().shadows);
    EXPECT_TRUE(orvant::test::matchesGolden(GetParam().image, kWidth, kHeight, 6));
}

INSTANTIATE_TEST_SUITE_P(Images, ShadowGoldenGLTest,
                         ::testing::Values(GoldenCase{"ShadowsOn", "shadows-on", true},
                                           GoldenCase{"ShadowsOff", "shadows-off", false}),
                         orvant::test::CaseName());

}  // namespace
