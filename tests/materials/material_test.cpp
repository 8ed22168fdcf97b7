#include "materials/material.h"

#include <IL/il.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/textreader.h"
#include "material_text.h"
#include "materials/ctexturedevil.h"
#include "materials/materiallibrarymanager.h"
#include "materials/rendertargets.h"
#include "support/log_capture.h"
#include "support/test_images.h"
#include "test_files.h"

namespace {

using materialtest::readMaterial;
using materialtest::writeMaterial;
using orvant::test::LogCapture;
using orvant::test::TempDir;
using zelvanor::TextReader;
using zelvanor::materials::CTexture;
using zelvanor::materials::CTextureDevIL;
using zelvanor::materials::Material;
using zelvanor::materials::MaterialColor;
using zelvanor::materials::MaterialLibraryManager;
using zelvanor::math::Vec4;

const char kColorFiveLines[] =
    "COLOR\n"
    "0.1 0.2 0.3 0.4\n"
    "0.5 0.6 0.7 0.8\n"
    "0.9 1 0.11 0.12\n"
    "0.13 0.14 0.15 0.16\n"
    "12.5\n";

void expectColorOfFiveLines(const MaterialColor& color, const std::string& context) {
    EXPECT_EQ(Vec4(0.1f, 0.2f, 0.3f, 0.4f), color.getDiffuse()) << context;
    EXPECT_EQ(Vec4(0.5f, 0.6f, 0.7f, 0.8f), color.getAmbient()) << context;
    EXPECT_EQ(Vec4(0.9f, 1.0f, 0.11f, 0.12f), color.getSpecular()) << context;
    EXPECT_EQ(Vec4(0.13f, 0.14f, 0.15f, 0.16f), color.getEmission()) << context;
    EXPECT_FLOAT_EQ(12.5f, color.getShininess()) << context;
}

class MaterialTest : public ::testing::Test {};

TEST_F(MaterialTest, DefaultMaterialWritesColourAndAnEmptyStateOnly) {
    EXPECT_EQ(
        "NAME= Default\n"
        "COLOR\n"
        "0.8 0.8 0.8 1\n"
        "0.2 0.2 0.2 1\n"
        "0 0 0 1\n"
        "0 0 0 1\n"
        "0\n"
        "STATE\n"
        "END STATE\n"
        "END MATERIAL\n",
        writeMaterial(Material(), "/tmp"));
}

TEST_F(MaterialTest, ColourNumbersMayBeSpreadOverAnyLines) {
    std::string oneLine =
        "COLOR\n0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1 0.11 0.12 0.13 0.14 0.15 0.16 12.5\n";
    std::string scattered =
        "COLOR\n0.1\n0.2 0.3\n\n0.4 0.5 0.6 0.7 0.8 0.9\t1 0.11\n 0.12 0.13 0.14 0.15 0.16\n12.5\n";
    std::string trailing =
        "COLOR\n0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1 0.11 0.12 0.13 0.14 0.15 0.16 12.5 extra\n";
    const std::string inputs[] = {kColorFiveLines, oneLine, scattered, trailing};
    for (const std::string& colour : inputs) {
        Material material;
        LogCapture log;
        readMaterial(material,
                     "NAME= stone\n" + colour + "STATE\nBLEND = 1\nEND STATE\nEND MATERIAL\n", "");
        expectColorOfFiveLines(material.getColor(), colour);
        EXPECT_TRUE(material.getState().blend) << colour;
        EXPECT_EQ("stone", material.getName());
        EXPECT_FALSE(log.has("ERROR", "")) << colour;
    }
}

TEST_F(MaterialTest, SectionsOverwriteOnlyWhatTheyCarry) {
    Material material;
    material.getState().fog = true;
    readMaterial(material, "NAME= plain\nunknown line\nEND MATERIAL\n", "");
    EXPECT_EQ(MaterialColor(), material.getColor());
    EXPECT_TRUE(material.getState().fog);

    readMaterial(material, "NAME= plain\nSTATE\nEND STATE\nEND MATERIAL\n", "");
    EXPECT_FALSE(material.getState().fog);
}

TEST_F(MaterialTest, ReadBodyTakesNoNameLine) {
    Material material;
    material.setName("kept");
    std::istringstream in(std::string(kColorFiveLines) + "END MATERIAL\nNAME= next\n");
    TextReader reader(in, "body.txt");
    material.readBody(reader, "");
    EXPECT_EQ("kept", material.getName());
    expectColorOfFiveLines(material.getColor(), "body");
    std::string next;
    ASSERT_TRUE(reader.next(next));
    EXPECT_EQ("NAME= next", next);
}

TEST_F(MaterialTest, ABadColourLineIsReportedAndStillActedOn) {
    LogCapture log;
    Material material;
    readMaterial(material,
                 "NAME= a\nCOLOR\n0.5 0.5\nSTATE\nFOG = 1\nEND STATE\nEND MATERIAL\n"
                 "NAME= b\n",
                 "");
    EXPECT_TRUE(log.has("ERROR", "material.txt"));
    EXPECT_FLOAT_EQ(0.5f, material.getColor().getDiffuse().y);
    EXPECT_FLOAT_EQ(0.8f, material.getColor().getDiffuse().z);
    EXPECT_TRUE(material.getState().fog);
    EXPECT_EQ("a", material.getName());
}

TEST_F(MaterialTest, LabelWithoutARenderTargetLeavesTheUnitEmpty) {
    LogCapture log;
    Material material;
    readMaterial(material,
                 "NAME= mirror\nTEXTURES\nTEXTURE UNIT= 2\nLABEL= Pass #0: RT 1\nEND TEXTURES\n"
                 "END MATERIAL\n",
                 "");
    EXPECT_EQ(nullptr, material.getTextures().getUnit(2));
    EXPECT_TRUE(log.has("WARN", "material.txt"));
}

}  // namespace
