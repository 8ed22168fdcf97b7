/*
 * Checks how a texture path is matched to a file on disk when letter case or separators differ,
 * and what the texture manager logs for each outcome. The fixture puts one 2 x 2 TGA in a
 * temporary folder, and the tests ask for it by varied spellings, first through the bare path
 * search and then through the manager. The last test touches no files, as it judges names alone.
 */
#include <IL/il.h>
#include <gtest/gtest.h>

#include <string>

#include "materials/ctexture.h"
#include "mendral/ctexturemanager.h"
#include "mendral/filenames.h"
#include "support/log_capture.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

using namespace orvant::test;
using zelvanor::CTextureManager;
namespace filenames = zelvanor::filenames;

// Windows tools write names in whatever case; the files keep theirs.
class TextureLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // DevIL has to be initialised before its other functions are used.
        ilInit();
        dir.write("Texturas/stone.tga", tgaBytes(uniformPicture(2, 2, {9, 9, 9, 255}), true));
    }
    TempDir dir;
};

TEST_F(TextureLookupTest, FindsAFileWhoseNameDiffersOnlyInLetterCase) {
    struct Case {
        const char* name;
        std::string asked;
        std::string found;
    } cases[] = {
        {"exact", "Texturas/stone.tga", dir.file("Texturas/stone.tga")},
        {"upper-case file", "Texturas/STONE.TGA", dir.file("Texturas/stone.tga")},
        {"every element", "TEXTURAS/Stone.Tga", dir.file("Texturas/stone.tga")},
        {"Windows separators", "texturas\\stone.TGA", dir.file("Texturas/stone.tga")},
        {"missing", "texturas/slate.tga", ""},
    };
    // TEXTURAS/Stone.Tga needs both path elements matched, while slate.tga has no counterpart in
    // the folder and must yield an empty path.
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, filenames::findIgnoringCase(dir.str() + "/" + c.asked)) << c.name;
    }
}

TEST_F(TextureLookupTest, ATextureNamedInAnotherCaseLoadsWithAWarning) {
    LogCapture log;
    const std::string asked = dir.file("TEXTURAS/STONE.TGA");
    zelvanor::materials::CTexture* texture = CTextureManager::instance().getTexture(asked);
    EXPECT_EQ(dir.file("Texturas/stone.tga"), texture->getFileName());
    EXPECT_EQ(2, texture->getWidth());
    EXPECT_TRUE(log.has("WARN", "Texture " + asked + " found as " + dir.file("Texturas/stone.tga") +
                                    ": the letter case differs"))
        << log.text();
    EXPECT_FALSE(log.has("ERROR", "")) << log.text();
}

TEST_F(TextureLookupTest, AMissingNormalMapIsNotedAndAMissingTextureIsAnError) {
    struct Case {
        const char* name;
        std::string level;
        std::string line;
    } cases[] = {
        {"stone-NM.tga", "INFO", "No normal map " + dir.file("Texturas/stone-NM.tga")},
        {"slate.tga", "ERROR", "Cannot open file: " + dir.file("Texturas/slate.tga")},
    };
    for (const Case& c : cases) {
        // A fresh capture per case keeps the first case's messages out of the second's checks.
        LogCapture log;
        const std::string asked = dir.file(std::string("Texturas/") + c.name);
        zelvanor::materials::CTexture* texture = CTextureManager::instance().getTexture(asked);
        EXPECT_EQ(asked, texture->getFileName()) << c.name;
        EXPECT_FALSE(texture->isLoaded()) << c.name;
        EXPECT_TRUE(log.has(c.level, c.line)) << log.text();
        // The slate.tga case expects an error, so the no-error check applies to the normal map
        // alone.
        if (c.level == "INFO") {
            EXPECT_FALSE(log.has("ERROR", "")) << log.text();
        }
    }
}

// The ending is judged on the last path element without its extension, and must match exactly:
// stone-nm fails on case, NM lacks the hyphen, and in a-NM/stone.jpg the ending belongs to the
// folder.
TEST(NormalMapNameTest, OnlyAStemEndingInNMIsACompanion) {
    struct Case {
        const char* name;
        bool companion;
    } cases[] = {
        {"a/stone-NM.jpg", true},  {"a\\stone-NM.png", true}, {"stone-NM", true},
        {"a/stone.jpg", false},    {"a/stone-nm.jpg", false}, {"a/NM.jpg", false},
        {"a-NM/stone.jpg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.companion, filenames::isNormalMapCompanion(c.name)) << c.name;
}

}  // namespace
