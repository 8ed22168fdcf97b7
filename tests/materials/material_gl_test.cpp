/*
 * Applies materials in a real OpenGL context and asks the driver what state it ended up in. The
 * fixture takes its context from GLTest and starts DevIL, which the texture test needs to load its
 * image. The tests cover the colour sent by the simple apply, the texture units of the full apply,
 * and the shader program of a copied material.
 */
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
using materialtest::tinyTga;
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

class MaterialGLTest : public GLTest {
protected:
    // DevIL has to be initialised before the first image is loaded. Once for the whole suite is
    // enough.
    static void SetUpTestSuite() { ilInit(); }
    // The library manager is shared by the whole process, so its render targets are cleared for
    // the next test. The base TearDown must be called by hand because this override hides it.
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
    // Ambient is read from the back face and shininess from the front, so the two checks together
    // touch both faces.
    glGetMaterialfv(GL_BACK, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_FLOAT_EQ(0.25f, ambient[0]);
    EXPECT_FLOAT_EQ(0.75f, ambient[2]);
    EXPECT_FLOAT_EQ(20.0f, shininess);

    material.undoSimple();
    float diffuse[4] = {};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    // 0.2 and 0.8 are OpenGL's initial ambient and diffuse values, unlike any the test set.
    EXPECT_FLOAT_EQ(0.2f, ambient[0]);
    EXPECT_FLOAT_EQ(0.8f, diffuse[1]);
}

TEST_F(MaterialGLTest, ApplyFullBindsEveryUnitAndUndoUnbindsThem) {
    TempDir dir;
    dir.write("a.tga", tinyTga());
    Material material;
    material.setTextureFile(0, dir.file("a.tga"));
    material.setTextureFile(3, dir.file("a.tga"));
    ASSERT_TRUE(material.getTextures().getUnit(3)->isLoaded());
    material.applyFull();
    for (int unit : {0, 3}) {
        // glIsEnabled answers for the active texture unit only, so the unit is selected before
        // each question.
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << unit;
    }
    material.undoFull();
    for (int unit : {0, 3}) {
        glActiveTexture(GL_TEXTURE0 + unit);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << unit;
    }
    // The active unit is state of the context and would otherwise stay at 3 for whatever runs
    // next.
    glActiveTexture(GL_TEXTURE0);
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
    // The copy needs its own use() call, since linking happens there. Two equal program names
    // would mean that both materials hold one program.
    copy.getShaders().use();
    EXPECT_EQ(1, copy.getShaders().isLinked());
    EXPECT_NE(material.getShaders().getProgram(), copy.getShaders().getProgram());
    // Takes the program out of use before both materials go out of scope.
    zelvanor::materials::useNone();
}

}  // namespace
