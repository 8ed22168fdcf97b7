/*
 * Checks the helpers that split, simplify and relate file names given as text. Backslashes are
 * accepted as separators and results use forward slashes. The relative-path helper also decodes
 * percent escapes and looks at the disk, because a base element that is an existing file is not a
 * directory to climb out of. Tests that depend on this create real files in a temporary directory.
 */
#include "mendral/filenames.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "support/temp_files.h"

namespace {

namespace filenames = zelvanor::filenames;
using orvant::test::LogCapture;
using orvant::test::TempDir;

TEST(FilenamesTest, ExtensionHelpersUseTheLastDotOfTheWholeText) {
    EXPECT_EQ("a.b", filenames::stripExtension("a.b.c"));
    EXPECT_EQ("town", filenames::stripExtension("town"));
    EXPECT_EQ("jpg", filenames::getExtensionLower("A.B.JPG"));
    // Without a dot there is no extension to cut off, and the whole text comes back in lower case.
    EXPECT_EQ("town", filenames::getExtensionLower("TOWN"));
}

// One file has one plain name however it is spelled; a name that climbs out keeps its "..".
TEST(FilenamesTest, PlainNameOfEachSpelling) {
    // Doubled and trailing separators and "." elements vanish, and ".." cancels the element before
    // it. If nothing is left the name is ".", but empty text stays empty and a lone root stays a
    // root. Control characters are kept like any others.
    struct Case {
        const char* spelled;
        const char* plain;
    } cases[] = {{"a/b/../c", "a/c"},
                 {"a\\b\\", "a/b"},
                 {"./x/./y", "x/y"},
                 {"/data//town.dae", "/data/town.dae"},
                 {"../t/x.jpg", "../t/x.jpg"},
                 {"a/..", "."},
                 {"/", "/"},
                 {"", ""},
                 {"\r\r/.", "\r\r"}};
    for (const Case& c : cases) EXPECT_EQ(c.plain, filenames::plainName(c.spelled)) << c.spelled;
}

TEST(FilenamesTest, DirectoryAndLeafTakeBackslashesAsSeparators) {
    // The directory has no trailing separator, and it is empty when the path is a bare name.
    struct Case {
        const char* path;
        const char* directory;
        const char* leaf;
    } cases[] = {{"C:\\data\\town.dae", "C:/data", "town.dae"},
                 {"/home/a/secxiv/town.cbo", "/home/a/secxiv", "town.cbo"},
                 {"town.cbo", "", "town.cbo"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.directory, filenames::getDirectory(c.path)) << c.path;
        EXPECT_EQ(c.leaf, filenames::getLeaf(c.path)) << c.path;
    }
}

TEST(FilenamesTest, RejectedNameIsLoggedAndTheTextStillUsed) {
    LogCapture log;
    // The leading space gets the name rejected, which is logged as critical; the caller still
    // receives the leaf unchanged.
    EXPECT_EQ(" x.jpg", filenames::getLeaf("data/ x.jpg"));
    EXPECT_TRUE(log.has("CRITICAL", "Exception: ")) << log.text();
    EXPECT_EQ("data", filenames::getDirectory("data/ x.jpg"));
}

TEST(FilenamesTest, RelativePathClimbsOutOfBaseDirectories) {
    TempDir dir;
    dir.write("town/secxiv/a.dae", "");
    dir.write("texturas/stone.jpg", "");
    // Nothing below the temporary directory is shared, so both town and secxiv must be climbed out
    // of.
    EXPECT_EQ("../../texturas/stone.jpg",
              filenames::getRelativePath(dir.file("town/secxiv"), dir.file("texturas/stone.jpg")));
    EXPECT_EQ("secxiv/a.dae",
              filenames::getRelativePath(dir.file("town"), dir.file("town/secxiv/a.dae")));
}

TEST(FilenamesTest, RelativePathReadsWindowsTextAndEscapes) {
    TempDir dir;
    dir.write("my data/x.jpg", "");
    // Each "\\\\" in the source is two backslashes in the text. The doubled separators count as
    // one, and %20 must be decoded for the name to match the real directory.
    std::string windowsTarget = dir.str() + "\\\\my%20data\\\\x.jpg";
    EXPECT_EQ("my data/x.jpg", filenames::getRelativePath(dir.str(), windowsTarget));
    EXPECT_EQ("../texturas/stone.jpg", filenames::getRelativePath(".", "..\\texturas\\stone.jpg"));
    EXPECT_EQ("data/x.jpg", filenames::getRelativePath(".", "./data/x.jpg"));
}

TEST(FilenamesTest, RelativePathAcrossRootsIsTheTarget) {
    // No chain of ".." leads from one drive to another or from a relative base to an absolute
    // target, so the target itself is returned. The D%3A row needs decoding to happen before the
    // roots are compared, since the drive colon is hidden until then.
    struct Case {
        const char* base;
        const char* target;
        const char* result;
    } cases[] = {{"C:\\data", "D:\\tex\\a.jpg", "D:/tex/a.jpg"},
                 {"C:\\data", "D%3A\\tex\\a.jpg", "D:/tex/a.jpg"},
                 {"data", "/home/a/b.jpg", "/home/a/b.jpg"},
                 {"/home/a", "C:\\b.jpg", "C:/b.jpg"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.result, filenames::getRelativePath(c.base, c.target)) << c.target;
}

TEST(FilenamesTest, RelativePathOnTheSameDriveWalksTheCommonPart) {
    // The shared part is C:/, leaving data to climb out of once.
    EXPECT_EQ("../tex/a.jpg", filenames::getRelativePath("C:\\data", "C:\\tex\\a.jpg"));
}

// Missing base elements count as directories; an existing file in base is no directory.
TEST(FilenamesTest, RelativePathForMissingAndFileBaseElements) {
    EXPECT_EQ("../b/c.jpg",
              filenames::getRelativePath("/nonexistent-orvant/a", "/nonexistent-orvant/b/c.jpg"));
    TempDir dir;
    dir.write("scene.dae", "");
    // scene.dae exists as a file, so it adds no ".."; otherwise the result would be ../x.jpg.
    EXPECT_EQ("x.jpg", filenames::getRelativePath(dir.file("scene.dae"), dir.file("x.jpg")));
}

TEST(FilenamesTest, RelativePathLogsTheTarget) {
    LogCapture log;
    filenames::getRelativePath("/a", "/a/b%20c.jpg");
    // The log shows the target after decoding, with a space in place of %20.
    EXPECT_TRUE(log.has("INFO", "Filenama: /a/b c.jpg")) << log.text();
}

}  // namespace
