/*
 * Checks a path value that is parsed once from Windows text, POSIX text or a file URI and then
 * composed again in any of those forms. Parsing splits the text into drive, directory, name and
 * extension, decoding certain escapes; the composers and getType() work from those parts. A
 * composed form must parse back to the same location. Passing true as the second constructor
 * argument skips parsing and keeps the text whole.
 */
#include "mendral/filepath.h"

#include <gtest/gtest.h>

namespace {

using zelvanor::FilePath;

TEST(FilePathTest, WindowsPathComposesInEveryForm) {
    FilePath path("C:\\data\\town.dae");
    // A drive path gets a third slash in its URI, and parsing has to drop that slash again in
    // front of C:.
    EXPECT_EQ("file:///C:/data/town.dae", path.toUri());
    EXPECT_EQ("C:\\data\\town.dae", path.toPath());
    // The directory includes the drive and its trailing separator.
    EXPECT_EQ("C:\\data\\", path.getDirectory());
    EXPECT_EQ("C", path.getDrive());
    EXPECT_FALSE(path.isRelative());
    EXPECT_EQ(FilePath::TYPE_COLLADA, path.getType());
}

TEST(FilePathTest, WindowsUriDecodesToPath) {
    FilePath path("file:///C:/my%20data/town.dae");
    EXPECT_EQ("C:\\my data\\town.dae", path.toPath());
    EXPECT_EQ("town", path.getName());
    EXPECT_EQ("dae", path.getExtension());
}

TEST(FilePathTest, PosixPathKeepsItsRootInEveryForm) {
    FilePath path("/home/a/secxiv/town.cbo");
    EXPECT_EQ("/home/a/secxiv/town.cbo", path.toNativePath());
    EXPECT_EQ("/home/a/secxiv/", path.getNativeDirectory());
    EXPECT_EQ("file:///home/a/secxiv/town.cbo", path.toUri());
    EXPECT_EQ("\\home\\a\\secxiv\\town.cbo", path.toPath());
    // A path without a drive counts as relative here, even when it starts at the POSIX root.
    EXPECT_TRUE(path.isRelative());
    EXPECT_EQ(FilePath::TYPE_SCENE, path.getType());
}

TEST(FilePathTest, PosixUriGivesBackTheNativePath) {
    FilePath uri("file:///home/a/secxiv/town.dae");
    EXPECT_EQ("/home/a/secxiv/town.dae", uri.toNativePath());
    EXPECT_EQ("file:///home/a/secxiv/town.dae", uri.toUri());

    FilePath spaced("file:///home/a/old%20town/town.dae");
    EXPECT_EQ("/home/a/old town/town.dae", spaced.toNativePath());
    // The space has to survive being escaped into a URI and decoded again.
    EXPECT_EQ("/home/a/old town/town.dae", FilePath(spaced.toUri()).toNativePath());
}

TEST(FilePathTest, ComposedFormsReadBackToTheSameLocation) {
    // The list covers a drive, a POSIX root, plain relative text, a climb with ".." and a rooted
    // Windows path without a drive. Losing the leading separator would turn the last one into
    // data\town.dae.
    const char* texts[] = {"C:\\data\\town.dae", "/home/a/secxiv/town.cbo", "data\\town.dae",
                           "..\\texturas\\stone.jpg", "\\data\\town.dae"};
    for (const char* text : texts) {
        FilePath path(text);
        EXPECT_EQ(path.toPath(), FilePath(path.toUri()).toPath()) << text;
        EXPECT_EQ(path.toPath(), FilePath(path.toNativePath()).toPath()) << text;
    }
}

TEST(FilePathTest, RelativeTextStaysRelative) {
    FilePath path("data\\town.dae");
    EXPECT_TRUE(path.isRelative());
    EXPECT_EQ("data\\town.dae", path.toPath());
    // Two slashes and no third mark the URI as relative, so data is read back as a directory.
    EXPECT_EQ("file://data/town.dae", path.toUri());
    EXPECT_EQ("data/town.dae", path.toNativePath());
}

TEST(FilePathTest, TextEndingInSeparatorHasNoName) {
    FilePath path("C:\\data\\");
    EXPECT_FALSE(path.hasName());
    EXPECT_FALSE(path.hasExtension());
    // With no name or extension, nothing may be added after the last separator, not even a dot.
    EXPECT_EQ("C:\\data\\", path.toPath());
}

TEST(FilePathTest, DotInADirectoryIsNoExtension) {
    // The extension is looked for after the last separator. Otherwise data.v2/town would have the
    // extension "v2/town", and the ".." rows would be split inside the directory.
    struct Case {
        const char* text;
        const char* name;
        const char* path;
    } cases[] = {{"..\\texturas\\stone", "stone", "..\\texturas\\stone"},
                 {"data.v2/town", "town", "data.v2\\town"},
                 {"town", "town", "town"}};
    for (const Case& c : cases) {
        FilePath path(c.text);
        EXPECT_EQ(c.name, path.getName()) << c.text;
        EXPECT_FALSE(path.hasExtension()) << c.text;
        EXPECT_EQ(c.path, path.toPath()) << c.text;
        EXPECT_EQ(FilePath::TYPE_OTHER, path.getType()) << c.text;
    }
}

// Windows tools write extensions in upper case.
TEST(FilePathTest, TypeComparesTheExtensionInAnyLetterCase) {
    // The numbers fix the values of the type constants: .dae is 0 here and TYPE_COLLADA above, and
    // 3 is the result for anything not recognised. Renumbering the constants breaks this table.
    // The last extension must match in full, so a.dae.bak and a.daee are both 3.
    struct Case {
        const char* text;
        int type;
    } cases[] = {{"a.dae", 0},    {"a.3ds", 1},    {"a.cbo", 2},     {"a.jpg", 3},
                 {"TOWN.DAE", 0}, {"Town.Cbo", 2}, {"MODEL.3DS", 1}, {"a.dae.bak", 3},
                 {"a", 3},        {"a.daee", 3},   {"C:\\T\\X.DAE", 0}, {"a.gltf", 4},
                 {"A.GLB", 4},    {"a.Gltf", 4},   {"a.glb.bak", 3}};
    for (const Case& c : cases) EXPECT_EQ(c.type, FilePath(c.text).getType()) << c.text;
}

TEST(FilePathTest, EscapesDecodeOnce) {
    // Decoding makes one pass, so %2520 gives %20 and not a space. %41 and %2F stay as written
    // because they are not among the decoded escapes; a decoded %2F would also look like a
    // separator.
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {{"%2520", "%20"},   {"%2525", "%25"}, {"a%20b", "a b"},    {"%3Ca%3E", "<a>"},
                 {"%3ca%3e", "<a>"}, {"%23%25", "#%"}, {"%41%2F", "%41%2F"}};
    for (const Case& c : cases) EXPECT_EQ(c.name, FilePath(c.text).getName()) << c.text;
}

TEST(FilePathTest, OnlyALeadingSchemeIsStripped) {
    // A scheme with nothing behind it leaves every part empty.
    FilePath bare("file://");
    EXPECT_FALSE(bare.hasName());
    EXPECT_EQ("", bare.toPath());

    FilePath inside("C:\\x\\file://y.dae");
    EXPECT_EQ("C", inside.getDrive());
    EXPECT_EQ("y", inside.getName());
    EXPECT_EQ("C:\\x\\file:\\\\y.dae", inside.toPath());
}

TEST(FilePathTest, VerbatimTextIsNeverParsed) {
    FilePath path("C:\\my%20data\\town.dae", true);
    EXPECT_EQ("C:\\my%20data\\town.dae", path.toPath());
    EXPECT_EQ("C:\\my%20data\\town.dae", path.toNativePath());
    EXPECT_EQ("", path.getDirectory());
    // The text ends in .dae, but with no parsing there is no extension to take a type from.
    EXPECT_EQ(FilePath::TYPE_OTHER, path.getType());
}

TEST(FilePathTest, RenamedFileKeepsDirectoryAndExtension) {
    FilePath path("file:///C:/town/stone.jpg");
    // getName() leaves out the extension, so the suffix lands before .jpg.
    path.setName(path.getName() + "-NM");
    EXPECT_EQ("C:\\town\\stone-NM.jpg", path.toPath());

    FilePath posix("/home/a/texturas/stone.jpg");
    posix.setName(posix.getName() + "-NM");
    EXPECT_EQ("/home/a/texturas/stone-NM.jpg", posix.toNativePath());
}

}  // namespace
