/*
 * Reads materials from text and writes them back, checking both the fields and the exact text.
 * readMaterial and writeMaterial do the conversion, with a folder against which file names are
 * resolved, and LogCapture shows which faults are reported and at what level. The first group
 * needs neither images nor render targets. The second writes small images and shader files into a
 * temporary folder and registers a render target with the shared library manager, which its
 * TearDown clears again. No test needs an OpenGL context.
 */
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
using materialtest::tinyTga;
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

// Seventeen numbers: four each for diffuse, ambient, specular and emission, then the shininess.
// All of them differ, so two swapped fields cannot go unnoticed.
const char kColorFiveLines[] =
    "COLOR\n"
    "0.1 0.2 0.3 0.4\n"
    "0.5 0.6 0.7 0.8\n"
    "0.9 1 0.11 0.12\n"
    "0.13 0.14 0.15 0.16\n"
    "12.5\n";

// The vectors are compared exactly, so a number read from text must become the same float as the
// literal here. The context names the input in a failure message.
void expectColorOfFiveLines(const MaterialColor& color, const std::string& context) {
    EXPECT_EQ(Vec4(0.1f, 0.2f, 0.3f, 0.4f), color.getDiffuse()) << context;
    EXPECT_EQ(Vec4(0.5f, 0.6f, 0.7f, 0.8f), color.getAmbient()) << context;
    EXPECT_EQ(Vec4(0.9f, 1.0f, 0.11f, 0.12f), color.getSpecular()) << context;
    EXPECT_EQ(Vec4(0.13f, 0.14f, 0.15f, 0.16f), color.getEmission()) << context;
    EXPECT_FLOAT_EQ(12.5f, color.getShininess()) << context;
}

class MaterialTest : public ::testing::Test {};

// Pins the order and form of the output: fog, blending and other state values at their defaults
// get no line, but the STATE section itself is still written.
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
    // Mixes single numbers, an empty line, a tab and a leading space. Only the order of the
    // seventeen numbers counts.
    std::string scattered =
        "COLOR\n0.1\n0.2 0.3\n\n0.4 0.5 0.6 0.7 0.8 0.9\t1 0.11\n 0.12 0.13 0.14 0.15 0.16\n12.5\n";
    // What follows the seventeenth number on its line is dropped without an error.
    std::string trailing =
        "COLOR\n0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1 0.11 0.12 0.13 0.14 0.15 0.16 12.5 extra\n";
    const std::string inputs[] = {kColorFiveLines, oneLine, scattered, trailing};
    for (const std::string& colour : inputs) {
        Material material;
        LogCapture log;
        // The STATE section right after the colour shows that the reader stopped at the proper
        // line: if it took one line too many, BLEND would not be set.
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
    // Fog is switched on beforehand because it is off by default, so a reset and an untouched
    // state can be told apart.
    material.getState().fog = true;
    readMaterial(material, "NAME= plain\nunknown line\nEND MATERIAL\n", "");
    EXPECT_EQ(MaterialColor(), material.getColor());
    EXPECT_TRUE(material.getState().fog);

    // An empty STATE section still counts as a state: it puts every value back to its default,
    // which is why fog goes off here and stayed on above.
    readMaterial(material, "NAME= plain\nSTATE\nEND STATE\nEND MATERIAL\n", "");
    EXPECT_FALSE(material.getState().fog);
}

TEST_F(MaterialTest, ReadBodyTakesNoNameLine) {
    Material material;
    material.setName("kept");
    std::istringstream in(std::string(kColorFiveLines) + "END MATERIAL\nNAME= next\n");
    TextReader reader(in, "body.txt");
    // Reading begins after the name line, as for a caller that has already taken it, and ends just
    // behind END MATERIAL. The next line the reader gives is therefore the name of the following
    // material.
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
    // The colour breaks off after two of its seventeen numbers. The line that ends it, STATE, must
    // not be swallowed, or the fog setting would be lost.
    readMaterial(material,
                 "NAME= a\nCOLOR\n0.5 0.5\nSTATE\nFOG = 1\nEND STATE\nEND MATERIAL\n"
                 "NAME= b\n",
                 "");
    EXPECT_TRUE(log.has("ERROR", "material.txt"));
    // The numbers read before the fault are kept and the others stay at their defaults: the
    // diffuse becomes 0.5 0.5 0.8 1.
    EXPECT_FLOAT_EQ(0.5f, material.getColor().getDiffuse().y);
    EXPECT_FLOAT_EQ(0.8f, material.getColor().getDiffuse().z);
    EXPECT_TRUE(material.getState().fog);
    // Reading stops at END MATERIAL, so the second name in the text does not replace the first.
    EXPECT_EQ("a", material.getName());
}

TEST_F(MaterialTest, LabelWithoutARenderTargetLeavesTheUnitEmpty) {
    LogCapture log;
    Material material;
    readMaterial(material,
                 "NAME= mirror\nTEXTURES\nTEXTURE UNIT= 2\nLABEL= Pass #0: RT 1\nEND TEXTURES\n"
                 "END MATERIAL\n",
                 "");
    // No render targets are registered in this test, so the label finds nothing. That costs a
    // warning and leaves the unit null, and reading goes on.
    EXPECT_EQ(nullptr, material.getTextures().getUnit(2));
    EXPECT_TRUE(log.has("WARN", "material.txt"));
}

// Reading and writing a material with textures needs no OpenGL context: the textures upload at
// their first bind.
class MaterialTextureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ilInit(); }
    // The manager outlives the test and holds a pointer to an object local to it, so the pointer
    // has to be cleared before anyone asks for a render target again.
    void TearDown() override { MaterialLibraryManager::instance().setRenderTargets(nullptr); }
};

TEST_F(MaterialTextureTest, WrittenMaterialReadsBackEqualInEveryField) {
    TempDir dir;
    dir.write("texturas/wall.tga", tinyTga());
    // Only there so that the folder exists: the material's file names climb out of it with "..".
    dir.write("secxiv/readme.txt", "");
    const std::string folder = dir.file("secxiv");
    dir.write("glsl/wall.vert", "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n");
    dir.write("glsl/wall.frag", "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    CTextureDevIL renderTarget;
    renderTarget.setLabel("Pass #1: RT 2");
    // Answers for pass 1, target 2 alone, the pair named in the label. Any other pair gives null,
    // so a label parsed wrongly leaves its unit empty.
    struct OneTarget : zelvanor::materials::IRenderTargets {
        explicit OneTarget(CTexture* texture) : texture(texture) {}
        CTexture* getRenderTarget(int pass, int target) const override {
            return pass == 1 && target == 2 ? texture : nullptr;
        }
        CTexture* texture;
    } targets(&renderTarget);
    MaterialLibraryManager::instance().setRenderTargets(&targets);

    Material original;
    // The text varies what the reader must accept: backslashes in a path, WRAP T before WRAP S,
    // and an equals sign with or without spaces around it. USE SHADERS=0 must survive as well,
    // together with the uniform listed under it.
    readMaterial(original,
                 std::string("NAME= wall\n") + kColorFiveLines +
                     "TEXTURES\n"
                     "TEXTURE UNIT= 0\nFILE= ..\\texturas\\wall.tga\nMAG FILTER= 9728\n"
                     "MIN FILTER= 9729\nWRAP T= 33071\nWRAP S= 10497\nEND TEXTURE\n"
                     "TEXTURE UNIT= 5\nLABEL= Pass #1: RT 2\n"
                     "END TEXTURES\n"
                     "SHADERS\nVERTEX SHADER=../glsl/wall.vert\nFRAGMENT SHADER=../glsl/wall.frag\n"
                     "USE SHADERS=0\nBEGIN UNIFORMS\ngloss 5126 1 0 1 0.5\nEND UNIFORMS\n"
                     "END SHADERS\n"
                     "STATE\nBLEND=1\nBLEND SOURCE = 770\nFOG COLOR = 0.5 0.5 0.5 1\n"
                     "END STATE\nEND MATERIAL\n",
                 folder);
    ASSERT_NE(nullptr, original.getTextures().getUnit(0));
    EXPECT_TRUE(original.getTextures().getUnit(0)->isLoaded());
    // Name 0 is no texture in OpenGL, so the image has been read but nothing has been uploaded.
    EXPECT_EQ(0u, original.getTextures().getUnit(0)->getGlName()) << "uploaded at its first bind";
    EXPECT_EQ(&renderTarget, original.getTextures().getUnit(5));

    std::string text = writeMaterial(original, folder);
    // The backslashes come out as forward slashes, and the path is again relative to the folder.
    EXPECT_NE(std::string::npos, text.find("FILE= ../texturas/wall.tga\nMAG FILTER= 9728\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("LABEL= Pass #1: RT 2\n")) << text;

    Material copy;
    readMaterial(copy, text, folder);
    EXPECT_EQ(original.getName(), copy.getName());
    EXPECT_EQ(original.getColor(), copy.getColor());
    EXPECT_EQ(original.getState(), copy.getState());
    for (int unit = 0; unit < zelvanor::materials::kTextureUnits; ++unit) {
        // Compares pointers, not content: both materials must share one texture object for the
        // same file, and the same render target at unit 5. Units that were never set are null on
        // both sides.
        EXPECT_EQ(original.getTextures().getUnit(unit), copy.getTextures().getUnit(unit)) << unit;
    }
    const auto& shaders = copy.getShaders();
    EXPECT_EQ(original.getShaders().getVertexFile(), shaders.getVertexFile());
    EXPECT_EQ(original.getShaders().getFragmentFile(), shaders.getFragmentFile());
    EXPECT_EQ(0, shaders.getUseShaders());
    ASSERT_EQ(1u, shaders.getUniforms().size());
    EXPECT_EQ("gloss", shaders.getUniforms()[0].name);
    // The type is the 5126 of the text, the value of GL_FLOAT.
    EXPECT_EQ(GL_FLOAT, shaders.getUniforms()[0].type);
    EXPECT_FLOAT_EQ(0.5f, shaders.getUniforms()[0].values[0]);
    // Writing what was read back gives the same text, so saving a material repeatedly does not
    // change it.
    EXPECT_EQ(text, writeMaterial(copy, folder));
}

TEST_F(MaterialTextureTest, TextureUnitsOutsideTheRangeAreIgnoredWithAWarning) {
    TempDir dir;
    dir.write("a.tga", tinyTga());
    LogCapture log;
    Material material;
    // Valid units run from 0 to 7, so 8 and -1 lie just outside at either end. Their lines still
    // have to be skipped cleanly, or unit 1 after them would not be read.
    readMaterial(material,
                 "NAME= m\nTEXTURES\n"
                 "TEXTURE UNIT= 8\nFILE= a.tga\nMAG FILTER= 9728\nEND TEXTURE\n"
                 "TEXTURE UNIT= -1\nLABEL= Pass #0: RT 0\n"
                 "TEXTURE UNIT= 1\nFILE= a.tga\nEND TEXTURE\n"
                 "END TEXTURES\nEND MATERIAL\n",
                 dir.get());
    EXPECT_TRUE(log.has("WARN", "Texture unit 8"));
    EXPECT_TRUE(log.has("WARN", "Texture unit -1"));
    EXPECT_FALSE(log.has("ERROR", ""));
    ASSERT_NE(nullptr, material.getTextures().getUnit(1));
    // Unit 1 names no filter and keeps the default 9729. The 9728 given under the refused unit 8
    // must not carry over to it.
    EXPECT_EQ(9729, material.getTextures().getUnit(1)->getParameters().magFilter);
    // Unit 0 and unit 7 are the nearest valid neighbours of -1 and 8: a refused number is not
    // moved to the closest unit.
    for (int unit : {0, 2, 7}) EXPECT_EQ(nullptr, material.getTextures().getUnit(unit));
}

}  // namespace
