/*
 * Writes small material libraries to a temporary directory, loads them and compares the names,
 * colours and states that come out. The library tests work on local MaterialLibrary objects. The
 * manager tests all go through one shared instance, so each uses library keys of its own and makes
 * no assumption about what else is registered.
 */
#include "materials/materiallibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "materials/material.h"
#include "materials/materiallibrarymanager.h"
#include "support/log_capture.h"
#include "test_files.h"

namespace {

using orvant::test::LogCapture;
using orvant::test::TempDir;
using zelvanor::materials::Material;
using zelvanor::materials::MaterialLibrary;
using zelvanor::materials::MaterialLibraryManager;
using zelvanor::math::Vec4;

// Gives the text of one material. The first line after COLOR is the diffuse colour, so red comes
// back as getDiffuse().x. std::to_string writes six decimals, 0.1 as 0.100000, and the tests
// therefore compare with EXPECT_FLOAT_EQ. The empty STATE section leaves the render state at its
// defaults.
std::string materialBlock(const std::string& name, float red) {
    return "MATERIAL\nNAME= " + name + "\nCOLOR\n" + std::to_string(red) +
           " 0 0 1\n0.2 0.2 0.2 1\n0 0 0 1\n0 0 0 1\n0\nSTATE\nEND STATE\nEND MATERIAL\n";
}

// Keeps the order in which the library iterates and does not sort, so a comparison with a list
// checks the order as well as the names.
std::vector<std::string> namesOf(const MaterialLibrary& library) {
    std::vector<std::string> names;
    for (const auto& entry : library.getMaterials()) names.push_back(entry.first);
    return names;
}

MaterialLibraryManager& manager() {
    return MaterialLibraryManager::instance();
}

TEST(MaterialLibraryTest, LibraryFileGivesItsMaterialsInNameOrder) {
    TempDir dir;
    // Material b stands before a in the file, so the expected order a, b can only come from the
    // names.
    dir.write("town.spl", "MATERIAL LIB= town\n" + materialBlock("b", 0.5f) +
                              materialBlock("a", 0.25f) + "END LIB\n");
    MaterialLibrary library;
    ASSERT_TRUE(library.load(dir.file("town.spl")));
    EXPECT_EQ("town", library.getName());
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), namesOf(library));
    EXPECT_FLOAT_EQ(0.25f, library.get("a")->getColor().getDiffuse().x);
}

TEST(MaterialLibraryTest, SavedLibraryReadsBackEqual) {
    TempDir dir;
    MaterialLibrary original;
    original.setName("saved");
    auto* brick = new Material();
    brick->setName("brick");
    // Halves, quarters and eighths are exact both in binary and in a few decimals, so the exact
    // comparisons below can hold after the trip through text.
    brick->getColor().setSpecular(Vec4(0.5f, 0.25f, 0.125f, 1.0f));
    brick->getState().fog = true;
    auto* arch = new Material();
    arch->setName("arch");
    arch->getState().blendColor = Vec4(1.0f, 0.5f, 0.0f, 0.5f);
    // Both materials have their names by now; these are the names that get() looks up later. The
    // test does not delete the pointers after handing them over.
    original.add(brick);
    original.add(arch);
    ASSERT_TRUE(original.save(dir.file("saved.spl")));

    MaterialLibrary copy;
    ASSERT_TRUE(copy.load(dir.file("saved.spl")));
    EXPECT_EQ("saved", copy.getName());
    ASSERT_EQ((std::vector<std::string>{"arch", "brick"}), namesOf(copy));
    for (const std::string& name : namesOf(copy)) {
        EXPECT_EQ(original.get(name)->getColor(), copy.get(name)->getColor()) << name;
        EXPECT_EQ(original.get(name)->getState(), copy.get(name)->getState()) << name;
    }
}

TEST(MaterialLibraryTest, LaterMaterialOfTheSameNameReplacesTheEarlier) {
    TempDir dir;
    dir.write("twice.spl", "MATERIAL LIB= twice\n" + materialBlock("a", 0.1f) +
                               materialBlock("a", 0.9f) + "END LIB\n");
    MaterialLibrary library;
    ASSERT_TRUE(library.load(dir.file("twice.spl")));
    // Two blocks named a leave one entry, and it holds the 0.9 of the second block instead of the
    // 0.1 of the first.
    ASSERT_EQ(1u, library.getMaterials().size());
    EXPECT_FLOAT_EQ(0.9f, library.get("a")->getColor().getDiffuse().x);
}

TEST(MaterialLibraryTest, FailedLookupLeavesTheLibraryUnchanged) {
    MaterialLibrary library;
    auto* material = new Material();
    material->setName("only");
    library.add(material);
    // A lookup that inserted an entry for an unknown name, as operator[] of a std::map does, would
    // show up in the list of names below.
    EXPECT_EQ(nullptr, library.get("other"));
    EXPECT_EQ((std::vector<std::string>{"only"}), namesOf(library));
}

TEST(MaterialLibraryTest, WindowsLineEndsReadTheSame) {
    TempDir dir;
    std::string text = "MATERIAL LIB= crlf\n" + materialBlock("a", 0.5f) + "END LIB\n";
    std::string crlf;
    // Turns each newline into a carriage return and a newline and copies every other character.
    // Names are the sensitive part: a carriage return left at the end of a line would make the
    // library "crlf\r" and hide material a from get().
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    dir.write("crlf.spl", crlf);
    LogCapture log;
    MaterialLibrary library;
    ASSERT_TRUE(library.load(dir.file("crlf.spl")));
    EXPECT_EQ("crlf", library.getName());
    ASSERT_NE(nullptr, library.get("a"));
    EXPECT_FLOAT_EQ(0.5f, library.get("a")->getColor().getDiffuse().x);
    EXPECT_FALSE(log.has("ERROR", ""));
}

TEST(MaterialLibraryManagerTest, LoadedLibraryIsKnownByItsFileName) {
    TempDir dir;
    dir.write("stones.spl",
              "MATERIAL LIB= quarry\n" + materialBlock("granite", 0.5f) + "END LIB\n");
    MaterialLibrary* library = manager().loadLibrary(dir.get(), "stones.spl");
    ASSERT_NE(nullptr, library);
    // The file is stones.spl but its header says quarry. The manager's key is the file name
    // without its extension, so the header name finds nothing.
    EXPECT_EQ(library, manager().getLibrary("stones"));
    EXPECT_EQ(nullptr, manager().getLibrary("quarry"));
    EXPECT_EQ(library->get("granite"), manager().getMaterial("stones", "granite"));
    auto names = manager().getLibraryNames();
    // Searches for the one name instead of comparing the whole list, because other tests may have
    // registered libraries with the same manager.
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "stones"));
}

TEST(MaterialLibraryManagerTest, ReloadingReplacesTheEntryAndKeepsOldMaterialsValid) {
    TempDir dir;
    dir.write("reload.spl", "MATERIAL LIB= reload\n" + materialBlock("a", 0.1f) + "END LIB\n");
    manager().loadLibrary(dir.get(), "reload.spl");
    // This pointer is taken before the second load and read after it. Replacing the library must
    // not destroy materials already handed out: the old one still says 0.1 while a new lookup
    // gives 0.7.
    Material* old = manager().getMaterial("reload", "a");
    dir.write("reload.spl", "MATERIAL LIB= reload\n" + materialBlock("a", 0.7f) + "END LIB\n");
    manager().loadLibrary(dir.get(), "reload.spl");
    EXPECT_FLOAT_EQ(0.7f, manager().getMaterial("reload", "a")->getColor().getDiffuse().x);
    EXPECT_FLOAT_EQ(0.1f, old->getColor().getDiffuse().x);
}

TEST(MaterialLibraryManagerTest, RegisteredLibraryIsKnownByItsOwnName) {
    auto* library = new MaterialLibrary();
    // There is no file name to derive a key from here, so the library's own name is used exactly
    // as it stands, with its leading blank and its # sign.
    library->setName(" Pass #7");
    manager().registerLibrary(library);
    EXPECT_EQ(library, manager().getLibrary(" Pass #7"));
}

TEST(MaterialLibraryManagerTest, UnreadableFileRegistersNothing) {
    TempDir dir;
    dir.write("notalib.spl", "PROJECT\nEND PROJECT\n");
    dir.write("empty.spl", "");
    // The length of 12 is passed because the data contains zero bytes, and a string built from the
    // bare literal would end at the first of them.
    dir.write("garbage.spl", std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12));
    const std::string files[] = {"missing.spl", "notalib.spl", "empty.spl", "garbage.spl"};
    for (const std::string& file : files) {
        // A new capture for each file keeps the error logged for one from satisfying the check for
        // the next.
        LogCapture log;
        EXPECT_EQ(nullptr, manager().loadLibrary(dir.get(), file)) << file;
        EXPECT_TRUE(log.has("ERROR", file)) << file;
    }
    // These are the keys that successful loads would have used, so a library registered before its
    // file proved unreadable would be found here.
    for (const char* key : {"missing", "notalib", "empty", "garbage"}) {
        EXPECT_EQ(nullptr, manager().getLibrary(key)) << key;
    }
}

TEST(MaterialLibraryManagerTest, MaterialOfAnUnregisteredLibraryIsNull) {
    EXPECT_EQ(nullptr, manager().getMaterial("never registered", "a"));
}

}  // namespace
