#include <GL/glew.h>
#include <IL/il.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/textreader.h"
#include "material_text.h"
#include "materials/ctexturedevil.h"
#include "materials/material.h"
#include "materials/materiallibrarymanager.h"
#include "materials/rendertargets.h"
#include "support/gl_context.h"
#include "support/log_capture.h"
#include "support/test_images.h"
#include "test_files.h"

namespace {

using materialtest::readMaterial;
using materialtest::writeMaterial;
using orvant::test::GLTest;
using orvant::test::LogCapture;
using orvant::test::TempDir;
using zelvanor::TextReader;
using zelvanor::materials::CTexture;
using zelvanor::materials::CTextureDevIL;
using zelvanor::materials::Material;
using zelvanor::materials::MaterialColor;
using zelvanor::materials::MaterialLibraryManager;
using zelvanor::math::Vec4;

// A 2 x 2 true-colour TGA.
std::string tinyTga() {
    return orvant::test::tgaBytes(orvant::test::uniformPicture(2, 2, {0x30, 0x20, 0x10, 0xff}),
                                  false);
}

const char kColorFiveLines[] =
    "COLOR\n"
    "0.1 0.2 0.3 0.4\n"
    "0.5 0.6 0.7 0.8\n"
    "0.9 1 0.11 0.12\n"
    "0.13 0.14 0.15 0.16\n"
    "12.5\n";

class MaterialGLTest : public GLTest {
protected:
    static void SetUpTestSuite() { ilInit(); }
    void TearDown() override {
        MaterialLibraryManager::instance().setRenderTargets(nullptr);
        GLTest::TearDown();
    }
};

TEST_F(MaterialGLTest, ApplySimpleMakesTheAmbientColourTheDiffuseOne) {
    Material material;
    material.getColor().setAmbient(Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    material.getColor().setDiffuse(Vec4(0.25f, 0.5f, 0.75f, 1.0f));
    material.getColor().setShininess(20.0f);
    material.applySimple();
    float ambient[4] = {};
    float shininess = 0;
    glGetMaterialfv(GL_BACK, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(0.25f, ambient[0]);
    EXPECT_FLOAT_EQ(0.75f, ambient[2]);
    EXPECT_FLOAT_EQ(20.0f, shininess);

    material.undoSimple();
    float diffuse[4] = {};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(0.2f, ambient[0]);
    EXPECT_FLOAT_EQ(0.8f, diffuse[1]);
}

TEST_F(MaterialGLTest, ApplyFullBindsEveryUnitAndUndoUnbindsThem) {
    TempDir dir;
    dir.write("a.tga", tinyTga());
    Material material;
    material.setTextureFile(0, dir.file("a.tga"));
    material.setTextureFile(3, dir.file("a.tga"));
    ASSERT_NE(0u, material.getTextures().getUnit(3)->getGlName());
    material.applyFull();
    for (int unit : {0, 3}) {
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << unit;
    }
    material.undoFull();
    for (int unit : {0, 3}) {
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << unit;
    }
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(MaterialGLTest, WrittenMaterialReadsBackEqualInEveryField) {
    TempDir dir;
    dir.write("texturas/wall.tga", tinyTga());
    dir.write("secxiv/readme.txt", "");
    const std::string folder = dir.file("secxiv");
    dir.write("glsl/wall.vert", "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n");
    dir.write("glsl/wall.frag", "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    CTextureDevIL renderTarget;
    renderTarget.setLabel("Pass #1: RT 2");
    struct OneTarget : zelvanor::materials::IRenderTargets {
        explicit OneTarget(CTexture* texture) : texture(texture) {}
        CTexture* getRenderTarget(int pass, int target) const override {
            return pass == 1 && target == 2 ? texture : nullptr;
        }
        CTexture* texture;
    } targets(&renderTarget);
    MaterialLibraryManager::instance().setRenderTargets(&targets);

    Material original;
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
    EXPECT_NE(0u, original.getTextures().getUnit(0)->getGlName());
    EXPECT_EQ(&renderTarget, original.getTextures().getUnit(5));

    std::string text = writeMaterial(original, folder);
    EXPECT_NE(std::string::npos, text.find("FILE= ../texturas/wall.tga\nMAG FILTER= 9728\n"))
        << text;
    EXPECT_NE(std::string::npos, text.find("LABEL= Pass #1: RT 2\n")) << text;

    Material copy;
    readMaterial(copy, text, folder);
    EXPECT_EQ(original.getName(), copy.getName());
    EXPECT_EQ(original.getColor(), copy.getColor());
    EXPECT_EQ(original.getState(), copy.getState());
    for (int unit = 0; unit < zelvanor::materials::kTextureUnits; ++unit) {
        EXPECT_EQ(original.getTextures().getUnit(unit), copy.getTextures().getUnit(unit)) << unit;
    }
    const auto& shaders = copy.getShaders();
    EXPECT_EQ(original.getShaders().getVertexFile(), shaders.getVertexFile());
    EXPECT_EQ(original.getShaders().getFragmentFile(), shaders.getFragmentFile());
    EXPECT_EQ(0, shaders.getUseShaders());
    ASSERT_EQ(1u, shaders.getUniforms().size());
    EXPECT_EQ("gloss", shaders.getUniforms()[0].name);
    EXPECT_EQ(GL_FLOAT, shaders.getUniforms()[0].type);
    EXPECT_FLOAT_EQ(0.5f, shaders.getUniforms()[0].values[0]);
    EXPECT_EQ(text, writeMaterial(copy, folder));
}

TEST_F(MaterialGLTest, TextureUnitsOutsideTheRangeAreIgnoredWithAWarning) {
    TempDir dir;
    dir.write("a.tga", tinyTga());
    LogCapture log;
    Material material;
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
    EXPECT_EQ(9729, material.getTextures().getUnit(1)->getParameters().magFilter);
    for (int unit : {0, 2, 7}) EXPECT_EQ(nullptr, material.getTextures().getUnit(unit));
}

TEST_F(MaterialGLTest, CopiedMaterialBuildsItsOwnProgram) {
    TempDir dir;
    dir.write("s.vert", "#version 120\nvoid main() { gl_Position = gl_Vertex; }\n");
    dir.write("s.frag", "#version 120\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    Material material;
    readMaterial(material,
                 "NAME= m\nSHADERS\nVERTEX SHADER=s.vert\nFRAGMENT SHADER=s.frag\nUSE SHADERS=1\n"
                 "END SHADERS\nEND MATERIAL\n",
                 dir.get());
    material.getShaders().use();
    Material copy(material);
    copy.getShaders().use();
    EXPECT_EQ(1, copy.getShaders().isLinked());
    EXPECT_NE(material.getShaders().getProgram(), copy.getShaders().getProgram());
    zelvanor::materials::useNone();
}

}  // namespace
