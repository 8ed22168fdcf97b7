/*
 * Takes textures through a live OpenGL context and asks the driver what arrived. A small image is
 * loaded and bound, then texels, level sizes, sampling state or a drawn pixel are read back. The
 * order matters: load keeps the decoded pixels, and the first bind creates the texture object from
 * them. The GL queries look at whatever is bound to the target, so they have to follow a bind or
 * an upload.
 */
#include <IL/il.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "materials/ctexturedevil.h"
#include "support/gl_context.h"
#include "support/log_capture.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

using namespace orvant::test;
using zelvanor::materials::CTextureDevIL;

const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

class TextureGLTest : public orvant::test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ilInit();
    }

    // Reads level 0 of the texture bound to the target. The count has to cover the whole level, 8
    // for a 4x2 image, because glGetTexImage does not know the vector's size. Pack alignment 1
    // leaves no padding between rows.
    std::vector<Rgba> texels(GLenum target, int count) {
        std::vector<Rgba> result(count);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, result.data());
        return result;
    }

    // The result stays 0 for a level that was not defined, so a missing mipmap fails the width
    // comparison.
    GLint levelWidth(GLenum target, int level) {
        GLint width = 0;
        glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
        return width;
    }

    TempDir dir;
};

TEST_F(TextureGLTest, FirstBindUploadsTheKeptPixelsAndFreesThem) {
    dir.write("wall.tga", tgaBytes(uniformPicture(4, 2, kBlue), true));
    CTextureDevIL texture;
    texture.load(dir.file("wall.tga"));
    EXPECT_EQ(0u, texture.getGlName());
    // 4 x 2 texels of four bytes: 32 bytes wait for the first bind, which drops them again.
    EXPECT_EQ(4u * 2 * 4, texture.getHeldBytes());
    texture.bind();
    const unsigned name = texture.getGlName();
    ASSERT_NE(0u, name);
    EXPECT_EQ(0u, texture.getHeldBytes());
    EXPECT_EQ(std::vector<Rgba>(8, kBlue), texels(GL_TEXTURE_2D, 8));
    texture.unbind();
    texture.bind();
    EXPECT_EQ(name, texture.getGlName()) << "uploaded once";
}

TEST_F(TextureGLTest, TwoDimensionalImageUploadsWithMipmapsAndStaysBound) {
    std::string file = dir.file("wall.tga");
    dir.write("wall.tga", tgaBytes(uniformPicture(4, 2, kBlue), true));
    CTextureDevIL texture;
    texture.load(file);
    // Calls the upload directly, without bind. The binding query and the level reads below work
    // because it leaves the texture bound.
    texture.upload();
    ASSERT_NE(0u, texture.getGlName());
    EXPECT_EQ(GL_TEXTURE_2D, texture.getTarget());
    EXPECT_EQ(GL_RGBA, texture.getFormat());
    EXPECT_EQ(4, texture.getWidth());
    EXPECT_EQ(2, texture.getHeight());
    EXPECT_EQ(file, texture.getFileName());
    EXPECT_EQ(file, texture.getLabel());
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(texture.getGlName()), bound);
    // Both sides halve down to one texel: 4x2, 2x1, 1x1.
    EXPECT_EQ(4, levelWidth(GL_TEXTURE_2D, 0));
    EXPECT_EQ(2, levelWidth(GL_TEXTURE_2D, 1));
    EXPECT_EQ(1, levelWidth(GL_TEXTURE_2D, 2));
    EXPECT_EQ(kBlue, texels(GL_TEXTURE_2D, 8)[5]);
}

// Reversed, red, green, blue, red turns into red, blue, green, red. The swapped middle texels make
// the reading direction of a column visible.
TEST_F(TextureGLTest, ImageOneTexelHighOrWideBecomesOneDimensional) {
    struct Case {
        int width, height;
    } cases[] = {{4, 1}, {1, 4}};
    for (const Case& c : cases) {
        Picture picture{c.width, c.height, {kRed, kGreen, kBlue, kRed}};
        dir.write("line.tga", tgaBytes(picture, false));
        CTextureDevIL texture;
        texture.load(dir.file("line.tga"));
        texture.bind();
        ASSERT_NE(0u, texture.getGlName()) << c.width;
        EXPECT_EQ(GL_TEXTURE_1D, texture.getTarget()) << c.width;
        // A 1x4 column also ends up 4 wide, since a 1D texture has no height to hold its long
        // side.
        EXPECT_EQ(4, levelWidth(GL_TEXTURE_1D, 0)) << c.width;
        std::vector<Rgba> line = texels(GL_TEXTURE_1D, 4);
        // Every texel arrives; a column is read from its bottom.
        if (c.height == 1)
            EXPECT_EQ((std::vector<Rgba>{kRed, kGreen, kBlue, kRed}), line);
        else
            EXPECT_EQ((std::vector<Rgba>{kRed, kBlue, kGreen, kRed}), line);
    }
}

// An image source with several slices, as no DevIL kind accepted here has them.
class VolumeTexture : public zelvanor::materials::CTexture {
public:
    // The pointer stays valid as long as the object, which owns the voxels, so releaseImage has
    // nothing to free.
    unsigned char* getPixels() override { return reinterpret_cast<unsigned char*>(voxels.data()); }
    bool loadImage(const std::string&) override { return true; }
    void releaseImage() override {}
    void prepareImage() override {}
    int getImageWidth() override { return 2; }
    int getImageHeight() override { return 2; }
    int getImageDepth() override { return 2; }
    int convertImage() override { return GL_RGBA; }

    // Stored slice by slice: the first four texels are the red slice, the last four the blue one.
    // A blue texel 7 therefore shows that the second slice was uploaded too.
    std::vector<Rgba> voxels{kRed, kRed, kRed, kRed, kBlue, kBlue, kBlue, kBlue};
};

TEST_F(TextureGLTest, DeepImageBecomesThreeDimensionalWithEverySlice) {
    VolumeTexture texture;
    texture.getParameters().wrapR = GL_CLAMP_TO_EDGE;
    texture.load("volume");
    texture.bind();
    ASSERT_NE(0u, texture.getGlName());
    EXPECT_EQ(GL_TEXTURE_3D, texture.getTarget());
    GLint depth = 0, wrapR = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_3D, 0, GL_TEXTURE_DEPTH, &depth);
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, &wrapR);
    EXPECT_EQ(2, depth);
    EXPECT_EQ(GL_CLAMP_TO_EDGE, wrapR);
    EXPECT_EQ(kBlue, texels(GL_TEXTURE_3D, 8)[7]);
    std::ostringstream section;
    texture.writeSection(section);
    // 33071 is the value of GL_CLAMP_TO_EDGE set above, and 10497 that of the default GL_REPEAT.
    EXPECT_NE(std::string::npos, section.str().find("WRAP R= 33071\nWRAP T= 10497\nWRAP S="));
}

// The default minifying filter reads mipmaps, and a texture without its full chain counts as
// incomplete and is not applied. The quad would then come out in the white of glColor4f instead of
// green.
TEST_F(TextureGLTest, OneDimensionalTextureDrawsWithTheDefaultFilters) {
    dir.write("green.tga", tgaBytes(uniformPicture(4, 1, kGreen), true));
    CTextureDevIL texture;
    texture.load(dir.file("green.tga"));
    texture.bind();
    glColor4f(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_QUADS);
    glTexCoord1f(0.5f);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    texture.unbind();
    EXPECT_EQ(kGreen, readPixel(kWidth / 2, kHeight / 2));
}

// The picture lists its rows from the top, red over green, while GL counts from the bottom. So
// texel 0 must be green and texel 3 red, whichever row order the file stores.
TEST_F(TextureGLTest, FirstTextureRowIsThePicturesBottomRow) {
    Picture picture{2, 2, {kRed, kRed, kGreen, kGreen}};
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"top-first.tga", tgaBytes(picture, true)},
                 {"bottom-first.tga", tgaBytes(picture, false)},
                 {"rows.bmp", bmpBytes(picture)}};
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        CTextureDevIL texture;
        texture.load(dir.file(c.name));
        texture.bind();
        ASSERT_NE(0u, texture.getGlName()) << c.name;
        std::vector<Rgba> rows = texels(GL_TEXTURE_2D, 4);
        EXPECT_EQ(kGreen, rows[0]) << c.name;
        EXPECT_EQ(kRed, rows[3]) << c.name;
    }
}

TEST_F(TextureGLTest, SamplingParametersAreThoseHeldAtLoad) {
    dir.write("p.tga", tgaBytes(uniformPicture(2, 2, kRed), true));
    CTextureDevIL texture;
    // None of these four values is a default, so the reset after the load would be noticed if bind
    // used it.
    texture.getParameters().magFilter = GL_NEAREST;
    texture.getParameters().minFilter = GL_NEAREST_MIPMAP_NEAREST;
    texture.getParameters().wrapS = GL_CLAMP_TO_EDGE;
    texture.getParameters().wrapT = GL_MIRRORED_REPEAT;
    texture.load(dir.file("p.tga"));
    // As a material's parameter section read after the load.
    texture.getParameters() = zelvanor::materials::TextureParameters();
    texture.bind();
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(GL_NEAREST, value);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(GL_NEAREST_MIPMAP_NEAREST, value);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(GL_CLAMP_TO_EDGE, value);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(GL_MIRRORED_REPEAT, value);
}

TEST_F(TextureGLTest, BindEnablesTheTargetAndAFailedTextureDoesNothing) {
    dir.write("b.tga", tgaBytes(uniformPicture(2, 2, kRed), true));
    CTextureDevIL texture;
    texture.load(dir.file("b.tga"));
    texture.bind();
    texture.unbind();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    // Left bound and enabled on purpose: the failed texture's bind and unbind must disturb neither
    // the binding nor the enabled state.
    texture.bind();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    CTextureDevIL failed;
    failed.load(dir.file("missing.tga"));
    failed.bind();
    failed.unbind();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(texture.getGlName()), bound);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

}  // namespace
