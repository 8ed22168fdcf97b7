/*
 * Builds small COLLADA documents as strings, loads them and checks the EffectRecord that the
 * integration library makes of their effect element. The string helpers nest from the inside out:
 * shading goes into common, that into effect, and the result into document. Tests then read the
 * record through recordOf, which asks for the effect at level converted, and look at its material,
 * its texture units or its Maya repeat values. Expected texture names are built with placed from
 * the folder the document was written to.
 */
#include <gtest/gtest.h>

#include <string>

#include "colladatestdocs.h"
#include "intEffect.h"
#include "materials/ctexture.h"
#include "mendral/filepath.h"

namespace {

using namespace orvant::test::dae;
using zelvanor::EffectRecord;
using zelvanor::intEffect;
using zelvanor::intLevel;

std::string effect(const std::string& profileBody) {
    return library("effects", "<effect id=\"fx\">" + profileBody + "</effect>");
}

std::string common(const std::string& params, const std::string& shading) {
    return "<profile_COMMON>" + params + "<technique sid=\"common\">" + shading +
           "</technique></profile_COMMON>";
}

// The record is reached through loaded.library, so loaded must stay alive while the reference is
// used. The result of get is dereferenced without a check, so the document has to contain an
// effect.
const EffectRecord& recordOf(Loaded& loaded) {
    return loaded.library.get<intEffect>(loaded.find("effect"), intLevel::converted)->getRecord();
}

// A unit without a texture gives an empty string, so a failed comparison prints a value instead of
// following a null pointer. record.material itself must not be null.
std::string unitFile(const EffectRecord& record, int unit) {
    zelvanor::materials::CTexture* texture = record.material->getTextures().getUnit(unit);
    return texture ? texture->getFileName() : std::string();
}

// The expected name goes through FilePath as well, so that both sides of a comparison are written
// in the same form.
std::string placed(const std::string& folder, const std::string& file) {
    return zelvanor::FilePath(folder + file).toPath();
}

// The ambient value 9 lies far from each diffuse component, so a z of 0.125 can only have come
// from the diffuse colour.
TEST(IntEffectTest, LambertColoursBecomeTheMaterialsColours) {
    Loaded loaded(document(
        effect(common("",
                      "<lambert><emission><color>0.1 0.2 0.3 1</color></emission>"
                      "<ambient><color>9 9 9 1</color></ambient>"
                      "<diffuse><color>0.5 0.25 0.125 0.75</color></diffuse></lambert>"))));
    const EffectRecord& record = recordOf(loaded);
    ASSERT_NE(record.material, nullptr);
    const auto& color = record.material->getColor();
    EXPECT_FLOAT_EQ(color.getEmission().y, 0.2f);
    EXPECT_FLOAT_EQ(color.getDiffuse().x, 0.5f);
    EXPECT_FLOAT_EQ(color.getDiffuse().w, 0.75f);
    EXPECT_FLOAT_EQ(color.getAmbient().z, 0.125f);  // the diffuse colour, not <ambient>
    EXPECT_FALSE(record.mayaProfile);
}

struct NoMaterialCase {
    const char* name;
    // Holds everything inside the effect element, so that a case can leave out profile_COMMON
    // altogether.
    std::string body;
};

class IntEffectNoMaterialTest : public ::testing::TestWithParam<NoMaterialCase> {};

TEST_P(IntEffectNoMaterialTest, YieldsNoMaterial) {
    Loaded loaded(document(effect(GetParam().body)));
    EXPECT_EQ(recordOf(loaded).material, nullptr);
}

// The lambda turns name into the test's suffix, so gtest needs the names to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntEffectNoMaterialTest,
    ::testing::Values(NoMaterialCase{"NoShadingTechnique", common("", "<extra/>")},
                      NoMaterialCase{"EmptyLambert", common("", "<lambert/>")},
                      NoMaterialCase{
                          "NoCommonProfile",
                          "<profile_GLSL><technique sid=\"t\"><pass/></technique></profile_GLSL>"}),
    [](const auto& info) { return info.param.name; });

// The texture attribute names a sampler, not an image: stone-sampler leads to stone-surface, whose
// init_from gives stone-image. The extra markup lands inside the texture element, where the Maya
// profile belongs.
std::string sampledTexture(const std::string& extra) {
    return common(
        "<newparam sid=\"stone-surface\"><surface type=\"2D\"><init_from>stone-image</init_from>"
        "</surface></newparam>"
        "<newparam sid=\"stone-sampler\"><sampler2D><source>stone-surface</source></sampler2D>"
        "</newparam>",
        "<lambert><diffuse><texture texture=\"stone-sampler\" texcoord=\"UV\">" + extra +
            "</texture></diffuse></lambert>");
}

std::string images(const std::string& id, const std::string& file) {
    return library("images",
                   "<image id=\"" + id + "\"><init_from>" + file + "</init_from></image>");
}

// The document mentions stone.jpg alone. The name on unit 1 is derived from it by putting -NM in
// front of the extension.
TEST(IntEffectTest, DiffuseTextureGoesOnUnitZeroWithItsNormalMapOnUnitOne) {
    Loaded loaded(document(images("stone-image", "stone.jpg") + effect(sampledTexture(""))));
    const EffectRecord& record = recordOf(loaded);
    ASSERT_NE(record.material, nullptr);
    const std::string folder = loaded.file.getFolder();
    EXPECT_EQ(unitFile(record, 0), placed(folder, "stone.jpg"));
    EXPECT_EQ(unitFile(record, 1), placed(folder, "stone-NM.jpg"));
}

// The subfolder has to survive in both names, and -NM still goes directly before the extension,
// giving textures/stone-NM.png.
TEST(IntEffectTest, ImageInASubfolderStaysRelativeToTheDocument) {
    Loaded loaded(
        document(images("stone-image", "textures/stone.png") + effect(sampledTexture(""))));
    const std::string folder = loaded.file.getFolder();
    EXPECT_EQ(unitFile(recordOf(loaded), 0), placed(folder, "textures/stone.png"));
    EXPECT_EQ(unitFile(recordOf(loaded), 1), placed(folder, "textures/stone-NM.png"));
}

// No newparam declares wood, so there is no sampler to follow and the attribute is matched with
// the image id.
TEST(IntEffectTest, TextureWithoutSamplerUsesItsAttributeAsImageId) {
    Loaded loaded(
        document(images("wood", "wood.jpg") +
                 effect(common("",
                               "<lambert><diffuse><texture texture=\"wood\" texcoord=\"UV\"/>"
                               "</diffuse></lambert>"))));
    EXPECT_EQ(unitFile(recordOf(loaded), 0), placed(loaded.file.getFolder(), "wood.jpg"));
}

// The id far has an image that is not a local file, while nowhere has no image element. Both must
// still give a material, only one without textures.
TEST(IntEffectTest, RemoteOrMissingImagesLoadNothing) {
    for (const char* textureId : {"far", "nowhere"}) {
        Loaded loaded(document(
            images("far", "http://127.0.0.1:9/far.jpg") +
            effect(common("", std::string("<lambert><diffuse><texture texture=\"") + textureId +
                                  "\" texcoord=\"UV\"/></diffuse></lambert>"))));
        const EffectRecord& record = recordOf(loaded);
        ASSERT_NE(record.material, nullptr);
        EXPECT_TRUE(record.material->getTextures().isEmpty()) << textureId;
    }
}

// Numbers are read from the start of the text: 2.5abc gives 2.5, and none, which starts with no
// digit, gives 0.
TEST(IntEffectTest, MayaProfileFillsTheRepeatRecord) {
    Loaded loaded(
        document(images("stone-image", "stone.jpg") +
                 effect(sampledTexture("<extra><technique profile=\"MAYA\"><repeatU>4</repeatU>"
                                       "<repeatV>2.5abc</repeatV><coverageU>0.5</coverageU>"
                                       "<coverageV>none</coverageV></technique></extra>"))));
    const EffectRecord& record = recordOf(loaded);
    EXPECT_TRUE(record.mayaProfile);
    EXPECT_FLOAT_EQ(record.repeatU, 4.0f);
    EXPECT_FLOAT_EQ(record.repeatV, 2.5f);
    EXPECT_FLOAT_EQ(record.coverageU, 0.5f);
    EXPECT_FLOAT_EQ(record.coverageV, 0.0f);
}

}  // namespace
