/*
 * Checks how the texture manager maps file names to textures, ids and labels. Each test writes
 * small images into its own directory and points the shared manager at it with setPath(); file
 * names under that path get relative labels. Adding a file decodes it, or finds the texture
 * already made for it, and returns an id for getById(). The manager is one instance for the whole
 * program and is not cleared between tests, so size checks compare against a count taken
 * beforehand.
 */
#include "mendral/ctexturemanager.h"

#include <IL/il.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "materials/ctexture.h"
#include "mendral/embeddedimages.h"
#include "support/log_capture.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

using namespace orvant::test;
using zelvanor::CTextureManager;

// No OpenGL context: loading only decodes, the upload waits for the first bind.
class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // DevIL must be initialised before any image is decoded.
        ilInit();
        dir.write("texturas/stone.tga", tgaBytes(uniformPicture(2, 2, {9, 9, 9, 255}), true));
        dir.write("texturas/wood.tga", tgaBytes(uniformPicture(4, 4, {7, 7, 7, 255}), true));
        // The file is empty; writing it makes the secxiv directory exist, so names that climb out
        // of it with ".." can be resolved.
        dir.write("secxiv/town.dae", "");
        // The path is manager state that outlives a test, and some tests change it, so it is set
        // again for each one.
        manager().setPath(dir.str());
    }

    CTextureManager& manager() { return CTextureManager::instance(); }

    TempDir dir;
};

TEST_F(TextureManagerTest, SameFileTwiceSharesOneTextureAndLogsBothTimes) {
    LogCapture log;
    std::size_t before = manager().size();
    unsigned first = manager().addTexture(dir.file("texturas/stone.tga"));
    unsigned second = manager().addTexture(dir.file("texturas/stone.tga"));
    EXPECT_NE(0u, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(before + 1, manager().size());
    // The expected line holds the full file name and the current path, so it is specific to this
    // test's directory.
    std::string line =
        "Adding Texture: " + dir.file("texturas/stone.tga") + " to Path: " + dir.str();
    std::string text = log.text();
    std::size_t at = text.find(line);
    ASSERT_NE(std::string::npos, at) << text;
    // Searching from one past the first hit proves a second log line, even though the second call
    // made no new texture.
    EXPECT_NE(std::string::npos, text.find(line, at + 1)) << text;
}

TEST_F(TextureManagerTest, SpellingsOfOneFileShareItsLabel) {
    std::size_t before = manager().size();
    // Mixes both separators and climbs out of secxiv, yet names the same stone.tga.
    unsigned windows = manager().addTexture(dir.file("secxiv") + "/..\\texturas\\stone.tga");
    unsigned posix = manager().addTexture(dir.file("texturas/stone.tga"));
    EXPECT_NE(0u, windows);
    EXPECT_EQ(windows, posix);
    EXPECT_EQ(before + 1, manager().size());
    EXPECT_EQ("texturas/stone.tga", manager().getById(posix)->getLabel());
}

// Outside the path a file's whole name is its label: taken in its plain form, so that a material
// naming it twice does not get two textures that it writes back under one name.
TEST_F(TextureManagerTest, SpellingsOfOneFileOutsideThePathShareOneTexture) {
    // Moves the manager's path away from the files, so their labels can no longer be relative to
    // it.
    manager().setPath("relative/folder");
    unsigned plain = manager().addTexture(dir.file("texturas/stone.tga"));
    for (const std::string& spelling :
         {dir.file("secxiv/../texturas/stone.tga"), dir.file("texturas/./stone.tga"),
          dir.str() + "//texturas\\stone.tga"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(plain, manager().addTexture(spelling));
    }
    EXPECT_NE(0u, plain);
    EXPECT_EQ(dir.file("texturas/stone.tga"), manager().getById(plain)->getLabel());
}

TEST_F(TextureManagerTest, SameRelativeNameUnderAnotherPathIsAnotherTexture) {
    unsigned here = manager().addTexture(dir.file("texturas/stone.tga"));
    TempDir other;
    other.write("texturas/stone.tga", tgaBytes(uniformPicture(2, 2, {1, 1, 1, 255}), true));
    // Both files now have the label texturas/stone.tga, one under each path. Identity must rest on
    // the full location, or the second file would get the first one's pixels.
    manager().setPath(other.str());
    unsigned there = manager().addTexture(other.file("texturas/stone.tga"));
    EXPECT_NE(here, there);
    // The first file is still found after the path has changed, so setPath() does not drop earlier
    // textures.
    EXPECT_EQ(here, manager().addTexture(dir.file("texturas/stone.tga")));
}

TEST_F(TextureManagerTest, TexturesAreFoundByTheirId) {
    unsigned stone = manager().addTexture(dir.file("texturas/stone.tga"));
    unsigned wood = manager().addTexture(dir.file("texturas/wood.tga"));
    ASSERT_NE(stone, wood);
    ASSERT_NE(nullptr, manager().getById(wood));
    EXPECT_EQ(4, manager().getById(wood)->getWidth());
    EXPECT_EQ(dir.file("texturas/stone.tga"), manager().getById(stone)->getFileName());
    // An id that was not handed out gives null, unlike id 0, which has a texture of its own.
    EXPECT_EQ(nullptr, manager().getById(wood + 1000));
    EXPECT_EQ(0u, manager().getById(wood)->getGlName()) << "uploaded at its first bind";
    // The decoded picture stays in memory until it is uploaded: 4 x 4 pixels of 4 bytes are 64
    // bytes.
    EXPECT_EQ(16u * 4, manager().getById(wood)->getHeldBytes());
}

TEST_F(TextureManagerTest, EachFailedFileKeepsItsOwnTexture) {
    // getTexture() returns an object even when loading fails, so the label of the missing file is
    // kept.
    zelvanor::materials::CTexture* a = manager().getTexture(dir.file("texturas/none-a.jpg"));
    zelvanor::materials::CTexture* b = manager().getTexture(dir.file("texturas/none-b.jpg"));
    EXPECT_NE(a, b);
    EXPECT_FALSE(a->isLoaded());
    EXPECT_NE(0u, a->getId());
    EXPECT_EQ("texturas/none-b.jpg", b->getLabel());
    // A failed texture has a nonzero id of its own, but addTexture() reports 0. That 0 can still
    // be passed to getById(), which returns an unloaded texture instead of null.
    EXPECT_EQ(0u, manager().addTexture(dir.file("texturas/none-a.jpg")));
    ASSERT_NE(nullptr, manager().getById(0));
    EXPECT_FALSE(manager().getById(0)->isLoaded());
}

TEST_F(TextureManagerTest, MissingFilesNamesOnlyTheTexturesWhoseFileIsGone) {
    const std::string image =
        orvant::test::tgaBytes(orvant::test::uniformPicture(2, 2, {9, 9, 9, 255}), false);
    // The image is registered under a file name that is not written to disk, and before the
    // texture is added, so that loading can find the bytes.
    zelvanor::EmbeddedImages::instance().add(dir.file("texturas/inside.tga"),
                                             {image.begin(), image.end()});
    manager().addTexture(dir.file("texturas/wood.tga"));
    manager().addTexture(dir.file("texturas/gone.jpg"));
    manager().addTexture(dir.file("texturas/inside.tga"));
    std::vector<std::string> missing = manager().missingFiles();
    // The list may also hold names from earlier tests, so the checks ask for single labels instead
    // of comparing the whole list.
    auto named = [&](const std::string& label) {
        return std::find(missing.begin(), missing.end(), label) != missing.end();
    };
    EXPECT_TRUE(named("texturas/gone.jpg"));
    EXPECT_FALSE(named("texturas/wood.tga"));
    EXPECT_FALSE(named("texturas/inside.tga")) << "it came inside a document";
}

}  // namespace
