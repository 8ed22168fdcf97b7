/*
 * Loads material libraries whose text stops too early and checks how much survives. Such a load
 * still returns true: the cut is reported in the log, and the materials read so far stay in the
 * library. One test runs a table of cut positions and compares material names; the other looks at
 * values inside the kept materials.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "support/log_capture.h"
#include "test_files.h"

namespace {

using orvant::test::LogCapture;
using orvant::test::TempDir;
using zelvanor::materials::MaterialLibrary;

// Has to stay above kCases, whose initialisers use it: within one source file, such objects are
// initialised in order of definition.
const std::string kHeader = "MATERIAL LIB= town\n";

// The names in materials are those expected after the load, in the order the library iterates. A
// material cut before its NAME line appears as Default.
struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> materials;
};

// Every input ends before its end line: reading stops there, keeps what it read and reports the
// file at level ERROR.
const Case kCases[] = {
    {"header only", kHeader, {}},
    {"material line only", kHeader + "MATERIAL\n", {"Default"}},
    {"inside a material", kHeader + "MATERIAL\nNAME= a\n", {"a"}},
    {"inside COLOR", kHeader + "MATERIAL\nNAME= a\nCOLOR\n0.5 0.5 0.5\n", {"a"}},
    {"garbage in COLOR", kHeader + "MATERIAL\nNAME= a\nCOLOR\n#$%^ &*\n", {"a"}},
    {"inside STATE", kHeader + "MATERIAL\nNAME= a\nSTATE\nBLEND = 1\n", {"a"}},
    {"after a texture unit", kHeader + "MATERIAL\nNAME= a\nTEXTURES\nTEXTURE UNIT= 0\n", {"a"}},
    {"inside a texture section",
     kHeader + "MATERIAL\nNAME= a\nTEXTURES\nTEXTURE UNIT= 9\nFILE= x.tga\nMAG FILTER= 9728\n",
     {"a"}},
    {"inside SHADERS", kHeader + "MATERIAL\nNAME= a\nSHADERS\nUSE SHADERS=1\n", {"a"}},
    {"inside UNIFORMS",
     kHeader + "MATERIAL\nNAME= a\nSHADERS\nBEGIN UNIFORMS\nt 5126 1 0 1 2\n",
     {"a"}},
    {"no END LIB", kHeader + "MATERIAL\nNAME= a\nEND MATERIAL\n", {"a"}},
    {"overlong last line", kHeader + "MATERIAL\nNAME= a\n" + std::string(1000, 'x'), {"a"}},
    {"binary junk",
     kHeader + "MATERIAL\nNAME= a\n" + std::string("\0\x01\xff\xfe\r\r\n=\0=", 11),
     {"a"}},
};

TEST(TruncatedTextTest, LibraryInputsEndingEarlyAreReadUpToTheEndAndReported) {
    for (const Case& c : kCases) {
        TempDir dir;
        std::string file = dir.write("cut.spl", c.text);
        LogCapture log;
        MaterialLibrary library;
        EXPECT_TRUE(library.load(file)) << c.what;
        EXPECT_TRUE(log.has("ERROR", file)) << c.what << "\n" << log.text();
        std::vector<std::string> names;
        for (const auto& entry : library.getMaterials()) names.push_back(entry.first);
        EXPECT_EQ(c.materials, names) << c.what;
    }
}

TEST(TruncatedTextTest, WhatWasReadBeforeTheEndIsKept) {
    TempDir dir;
    // The COLOR of a stops after two numbers, yet its y must be 0.25, and the END MATERIAL that
    // follows must still close it so that b is found. Material b is cut inside STATE.
    std::string file =
        dir.write("kept.spl", kHeader + "MATERIAL\nNAME= a\nCOLOR\n0.5 0.25\nEND MATERIAL\n" +
                                  "MATERIAL\nNAME= b\nSTATE\nBLEND = 1\nFOG=1\n");
    LogCapture log;
    MaterialLibrary library;
    ASSERT_TRUE(library.load(file));
    ASSERT_NE(nullptr, library.get("a"));
    ASSERT_NE(nullptr, library.get("b"));
    EXPECT_FLOAT_EQ(0.25f, library.get("a")->getColor().getDiffuse().y);
    EXPECT_TRUE(library.get("b")->getState().blend);
    EXPECT_TRUE(library.get("b")->getState().fog);
}

}  // namespace
