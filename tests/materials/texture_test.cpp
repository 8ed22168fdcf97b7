/*
 * Checks what a texture holds between load and the first bind: pixels, size, target and names
 * after a good load, no pixels and an ERROR log line after a refused one. Inputs are small files
 * in a temporary directory, assembled from bytes or saved through DevIL, which the fixture
 * initialises first.
 */
#include <IL/il.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "materials/ctexturedevil.h"
#include "support/log_capture.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

using namespace orvant::test;
using zelvanor::materials::CTextureDevIL;

const Rgba kRed = {255, 0, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

// Loading only decodes: none of these needs an OpenGL context.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { ilInit(); }

    TempDir dir;
};

TEST_F(TextureTest, LoadKeepsThePixelsAndSizeForTheFirstBind) {
    std::string file = dir.file("wall.tga");
    dir.write("wall.tga", tgaBytes(uniformPicture(4, 2, kBlue), true));
    CTextureDevIL texture;
    texture.load(file);
    EXPECT_TRUE(texture.isLoaded());
    EXPECT_EQ(0u, texture.getGlName());
    EXPECT_EQ(4u * 2 * 4, texture.getHeldBytes());
    EXPECT_EQ(4, texture.getWidth());
    EXPECT_EQ(2, texture.getHeight());
    // The size settles the target at load: neither side of 4x2 is one texel, so it is 2D.
    EXPECT_EQ(zelvanor::materials::kTarget2D, texture.getTarget());
    EXPECT_EQ(zelvanor::materials::kFormatRgba, texture.getFormat());
    EXPECT_EQ(file, texture.getFileName());
    EXPECT_EQ(file, texture.getLabel());
    EXPECT_EQ(nullptr, texture.getPixels()) << "the decoder's image is released at once";
}

TEST_F(TextureTest, EncodedKindsLoadWithTheirSize) {
    struct Case {
        // The last entry holds PNG data under a .jpg name, so the kind has to come from the
        // content. Width and height differ, which exposes a swap.
        const char* name;
        ILenum type;
    } cases[] = {{"a.png", IL_PNG}, {"a.jpg", IL_JPG}, {"png-named.jpg", IL_PNG}};
    for (const Case& c : cases) {
        ASSERT_TRUE(saveWithDevIL(dir.file(c.name), c.type, 8, 4)) << c.name;
        CTextureDevIL texture;
        texture.load(dir.file(c.name));
        EXPECT_TRUE(texture.isLoaded()) << c.name;
        EXPECT_EQ(8, texture.getWidth()) << c.name;
        EXPECT_EQ(4, texture.getHeight()) << c.name;
    }
}

TEST_F(TextureTest, PathWrittenOnWindowsOpens) {
    dir.write("texturas/stone.tga", tgaBytes(uniformPicture(2, 2, kRed), true));
    // Written so that secxiv exists: a file system that walks the path needs the directory before
    // it can step back out of it.
    dir.write("secxiv/town.dae", "");
    CTextureDevIL texture;
    // Backslashes separate folders on Windows; elsewhere they must be turned into slashes before
    // the file can be found.
    texture.load(dir.file("secxiv") + "/..\\texturas\\stone.tga");
    EXPECT_TRUE(texture.isLoaded());
}

std::string bigEndian32(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

// Refused at load, with its ERROR line then, not at the first bind.
TEST_F(TextureTest, RefusedInputsLeaveTheTextureUnloadedWithAnError) {
    // The start of a PNG up to its first chunk, whose 13 bytes the cases supply: width, height and
    // five more (4 + 4 + 5).
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + "IHDR";
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    std::string absurdJpeg =
        std::string("\xFF\xD8\xFF\xC0\x00\x0B\x08\xFF\xFF\xFF\xFF\x01\x01\x11\x00", 15);
    // These 18 bytes are the 14-byte file header and the 4-byte header size, so bytes appended
    // next land in width and height.
    std::string bmpHeader = bmpBytes(uniformPicture(1, 1, kRed)).substr(0, 18);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage.jpg", std::string(64, '\x5A')},
        {"empty.png", ""},
        {"anim.gif", "GIF89a\x02\x00\x02\x00\x80\x00\x00" + std::string(32, '\0')},
        {"layers.psd", "8BPS\x00\x01" + std::string(40, '\0')},
        {"huge.png", png + bigEndian32(100000) + bigEndian32(100000) + std::string(5, '\0')},
        {"wide.png", png + bigEndian32(0x7FFFFFFF) + bigEndian32(1) + std::string(5, '\0')},
        {"huge.jpg", absurdJpeg},
        {"huge.bmp", bmpHeader + "\x40\x9C\x00\x00\x40\x9C\x00\x00" + std::string(28, '\0')},
        {"zero.tga", tgaBytes(Picture{0, 0, {}}, true)},
        {"corrupt.png", png + bigEndian32(4) + bigEndian32(4) + std::string(40, '\x33')},
    };
    for (const Case& c : cases) {
        LogCapture log;
        dir.write(c.name, c.bytes);
        CTextureDevIL texture;
        texture.load(dir.file(c.name));
        EXPECT_FALSE(texture.isLoaded()) << c.name;
        EXPECT_EQ(0u, texture.getHeldBytes()) << c.name;
        EXPECT_EQ(nullptr, texture.getPixels()) << c.name;
        EXPECT_TRUE(log.has("ERROR", dir.file(c.name))) << c.name << "\n" << log.text();
    }
    LogCapture log;
    CTextureDevIL missing;
    missing.load(dir.file("missing.png"));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_TRUE(log.has("ERROR", dir.file("missing.png")));
}

TEST_F(TextureTest, LoadingAgainAFileThatFailsDropsTheOldPixels) {
    dir.write("once.tga", tgaBytes(uniformPicture(2, 2, kRed), true));
    CTextureDevIL texture;
    texture.load(dir.file("once.tga"));
    ASSERT_TRUE(texture.isLoaded());
    // The second load has to clear the 16 bytes kept by the first, or a later bind would show the
    // wrong image.
    texture.load(dir.file("gone.tga"));
    EXPECT_FALSE(texture.isLoaded());
    EXPECT_EQ(0u, texture.getHeldBytes());
}

}  // namespace
