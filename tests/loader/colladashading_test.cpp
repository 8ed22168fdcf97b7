/*
 * Checks how COLLADA effects become materials: colours and shininess, transparency as alpha with
 * blending, and the image file behind a diffuse texture. Each test assembles a small document from
 * string helpers, loads it through Loaded, asks its library for the effect at the converted level
 * and inspects the resulting EffectRecord. The three parameterised suites share this path and
 * differ in the part of the effect they vary.
 */
#include <gtest/gtest.h>

#include <string>

#include "colladatestdocs.h"
#include "intEffect.h"
#include "materials/ctexture.h"
#include "mendral/filepath.h"
#include "support/log_capture.h"

namespace {

using namespace orvant::test::dae;
using zelvanor::EffectRecord;
using zelvanor::intEffect;
using zelvanor::intLevel;
using zelvanor::math::Vec4;

// Wraps the shading element in the smallest effect needed, with one common profile and one
// technique.
std::string common(const std::string& shading) {
    return library("effects", "<effect id=\"fx\"><profile_COMMON><technique sid=\"t\">" + shading +
                                  "</technique></profile_COMMON></effect>");
}

// The slot name becomes the element, so color("diffuse", "1 0 0 1") gives <diffuse><color>1 0 0
// 1</color></diffuse>.
std::string color(const char* slot, const char* rgba) {
    return std::string("<") + slot + "><color>" + rgba + "</color></" + slot + ">";
}

// The counterpart of color for slots that hold a single float, such as shininess and transparency.
std::string number(const char* slot, const char* value) {
    return std::string("<") + slot + "><float>" + value + "</float></" + slot + ">";
}

// Every slot a Phong or Blinn technique may hold, in the schema's order.
std::string allSlots(const char* kind) {
    return std::string("<") + kind + ">" + color("emission", "0.1 0.2 0.3 1") +
           color("ambient", "0.4 0.4 0.4 1") + color("diffuse", "0.5 0.6 0.7 1") +
           color("specular", "0.9 0.8 0.7 1") + number("shininess", "20") + "</" + kind + ">";
}

// shading is the XML put into the technique; the other fields are the values expected in the
// material, including those for slots the XML leaves out.
struct ShadingCase {
    const char* name;
    std::string shading;
    Vec4 diffuse, ambient, emission, specular;
    float shininess;
};

class ColladaShadingTest : public ::testing::TestWithParam<ShadingCase> {};

// Compares by component with float tolerance, and what names the slot in the failure message,
// since several colours are checked in each test.
void expectColor(const Vec4& got, const Vec4& want, const char* what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.z, want.z) << what;
    EXPECT_FLOAT_EQ(got.w, want.w) << what;
}

// Covers opaque results only: whatever the transparency slots say in these cases, the material
// must not be marked transparent.
TEST_P(ColladaShadingTest, FillsTheMaterialsColours) {
    const ShadingCase& c = GetParam();
    Loaded loaded(document(common(c.shading)));
    const EffectRecord& record =
        loaded.library.get<intEffect>(loaded.find("effect"), intLevel::converted)->getRecord();
    ASSERT_NE(record.material, nullptr);
    const auto& colors = record.material->getColor();
    expectColor(colors.getDiffuse(), c.diffuse, "diffuse");
    expectColor(colors.getAmbient(), c.ambient, "ambient");
    expectColor(colors.getEmission(), c.emission, "emission");
    expectColor(colors.getSpecular(), c.specular, "specular");
    EXPECT_FLOAT_EQ(colors.getShininess(), c.shininess);
    EXPECT_EQ(record.material->getTransparent(), 0);
}

// The value expected for a colour slot that is left out: black with an alpha of 1. Ambient is an
// exception, as it can follow diffuse.
const Vec4 kNone{0, 0, 0, 1};

// Lambert expects ambient to equal diffuse although the document gives 0.4, whereas Phong and
// Blinn keep a given ambient. A Phong without ambient takes its diffuse as well, as the shininess
// case shows with 1 1 1 1 for both. Shininess is capped, so 500 arrives as 128.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ColladaShadingTest,
    ::testing::Values(ShadingCase{"Constant",
                                  "<constant>" + color("emission", "1 0.5 0 1") + "</constant>",
                                  kNone,
                                  kNone,
                                  {1, 0.5f, 0, 1},
                                  kNone,
                                  0},
                      ShadingCase{"Lambert",
                                  "<lambert>" + color("ambient", "0.4 0.4 0.4 1") +
                                      color("diffuse", "0.5 0.6 0.7 1") + "</lambert>",
                                  {0.5f, 0.6f, 0.7f, 1},
                                  {0.5f, 0.6f, 0.7f, 1},
                                  kNone,
                                  kNone,
                                  0},
                      ShadingCase{"Phong",
                                  allSlots("phong"),
                                  {0.5f, 0.6f, 0.7f, 1},
                                  {0.4f, 0.4f, 0.4f, 1},
                                  {0.1f, 0.2f, 0.3f, 1},
                                  {0.9f, 0.8f, 0.7f, 1},
                                  20},
                      ShadingCase{"Blinn",
                                  allSlots("blinn"),
                                  {0.5f, 0.6f, 0.7f, 1},
                                  {0.4f, 0.4f, 0.4f, 1},
                                  {0.1f, 0.2f, 0.3f, 1},
                                  {0.9f, 0.8f, 0.7f, 1},
                                  20},
                      ShadingCase{"ShininessPastWhatOpenGLTakes",
                                  "<phong>" + color("diffuse", "1 1 1 1") +
                                      number("shininess", "500") + "</phong>",
                                  {1, 1, 1, 1},
                                  {1, 1, 1, 1},
                                  kNone,
                                  kNone,
                                  128},
                      ShadingCase{
                          "OpaqueTransparencyStaysOpaque",
                          "<blinn>" + color("diffuse", "1 0 0 1") +
                              "<transparent opaque=\"A_ONE\"><color>1 1 1 1</color></transparent>" +
                              number("transparency", "1") + "</blinn>",
                          {1, 0, 0, 1},
                          {1, 0, 0, 1},
                          kNone,
                          kNone,
                          0},
                      // An old exporter habit: transparency 0 meaning "not transparent".
                      ShadingCase{"FullyTransparentIsDrawnOpaque",
                                  "<phong>" + color("diffuse", "1 0 0 1") +
                                      "<transparent><color>0 0 0 1</color></transparent>" +
                                      number("transparency", "0") + "</phong>",
                                  {1, 0, 0, 1},
                                  {1, 0, 0, 1},
                                  kNone,
                                  kNone,
                                  0}),
    [](const auto& info) { return info.param.name; });

// slots is added after a fixed diffuse colour in a Phong element, and alpha is the diffuse alpha
// expected from it.
struct AlphaCase {
    const char* name;
    std::string slots;
    float alpha;
};

class ColladaTransparencyTest : public ::testing::TestWithParam<AlphaCase> {};

// Transparency ends up in the alpha of the diffuse colour. Such a material must also be marked
// transparent, have blending switched on and get render order 1 so that it comes after the opaque
// ones.
TEST_P(ColladaTransparencyTest, BecomesAlphaDrawnBlendedAfterTheOpaque) {
    Loaded loaded(document(
        common("<phong>" + color("diffuse", "0.2 0.4 0.6 1") + GetParam().slots + "</phong>")));
    const EffectRecord& record =
        loaded.library.get<intEffect>(loaded.find("effect"), intLevel::converted)->getRecord();
    ASSERT_NE(record.material, nullptr);
    const auto& material = *record.material;
    // The alpha is a computed value and gets a small tolerance. The red component is checked to
    // show that transparency leaves the colour itself alone.
    EXPECT_NEAR(material.getColor().getDiffuse().w, GetParam().alpha, 1e-5f);
    EXPECT_FLOAT_EQ(material.getColor().getDiffuse().x, 0.2f);
    EXPECT_EQ(material.getTransparent(), 1);
    EXPECT_EQ(material.getRenderOrder(), 1);
    EXPECT_TRUE(material.getState().blend);
    EXPECT_EQ(material.getState().blendSource, 0x0302);
    EXPECT_EQ(material.getState().blendDest, 0x0303);
}

// With A_ONE the alpha of the colour is multiplied by the transparency: 0.5 * 0.5 = 0.25. With
// RGB_ZERO the colour says how much is let through, so 0.5 * 1 leaves 1 - 0.5 = 0.5. A textured
// slot keeps alpha 1 but is still drawn blended, because the slot is present without a plain
// colour to judge by.
INSTANTIATE_TEST_SUITE_P(
    Modes, ColladaTransparencyTest,
    ::testing::Values(
        AlphaCase{"TransparencyAlone", number("transparency", "0.25"), 0.25f},
        AlphaCase{"AOne",
                  "<transparent opaque=\"A_ONE\"><color>1 1 1 0.5</color></transparent>" +
                      number("transparency", "0.5"),
                  0.25f},
        AlphaCase{"RgbZero",
                  "<transparent opaque=\"RGB_ZERO\"><color>0.5 0.5 0.5 1</color></transparent>" +
                      number("transparency", "1"),
                  0.5f},
        AlphaCase{"TexturedTransparency",
                  "<transparent><texture texture=\"none\" texcoord=\"UV\"/></transparent>", 1.0f}),
    [](const auto& info) { return info.param.name; });

// Texture names through both ways exporters write them.
struct TextureCase {
    const char* name;
    // params holds the declarations placed before the technique and is empty when the texture
    // names the image directly.
    std::string params, texture;
};

class ColladaTextureTest : public ::testing::TestWithParam<TextureCase> {};

// The image path in the document is relative and must be resolved against the folder of the
// document. The expected path goes through FilePath too, so both sides are written in the same
// form.
TEST_P(ColladaTextureTest, FindsTheImageFile) {
    const TextureCase& c = GetParam();
    Loaded loaded(document(
        library("images",
                "<image id=\"brick-image\"><init_from>maps/brick.png</init_from></image>") +
        library("effects", "<effect id=\"fx\"><profile_COMMON>" + c.params +
                               "<technique sid=\"t\"><blinn><diffuse>" + c.texture +
                               "</diffuse></blinn></technique></profile_COMMON></effect>")));
    const EffectRecord& record =
        loaded.library.get<intEffect>(loaded.find("effect"), intLevel::converted)->getRecord();
    ASSERT_NE(record.material, nullptr);
    auto* unit0 = record.material->getTextures().getUnit(0);
    ASSERT_NE(unit0, nullptr);
    EXPECT_EQ(unit0->getFileName(),
              zelvanor::FilePath(loaded.file.getFolder() + "maps/brick.png").toPath());
    // The name of the texture coordinate set is kept in the record beside the material.
    EXPECT_EQ(record.texcoord, "CHANNEL1");
}

// The first form is followed in steps: the texture names sampler "smp", whose source is surface
// "s", which is initialised from "brick-image", and that image gives maps/brick.png. The second
// form skips the sampler and surface, and both must end at the same file.
INSTANTIATE_TEST_SUITE_P(
    Forms, ColladaTextureTest,
    ::testing::Values(
        TextureCase{"SamplerSurfaceImage",
                    "<newparam sid=\"s\"><surface type=\"2D\"><init_from>brick-image</init_from>"
                    "</surface></newparam><newparam sid=\"smp\"><sampler2D><source>s</source>"
                    "</sampler2D></newparam>",
                    "<texture texture=\"smp\" texcoord=\"CHANNEL1\"/>"},
        TextureCase{"ImageIdDirectly", "",
                    "<texture texture=\"brick-image\" texcoord=\"CHANNEL1\"/>"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
