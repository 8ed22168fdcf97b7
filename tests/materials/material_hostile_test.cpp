#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/textreader.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/texturesection.h"
#include "support/log_capture.h"
#include "support/regression_inputs.h"
#include "test_files.h"

namespace {

using orvant::test::LogCapture;
using orvant::test::TempDir;
using zelvanor::TextReader;
using zelvanor::materials::Material;

// Texture names resolve under a folder that does not exist, so no image is ever loaded.
const char kNowhere[] = "/nonexistent-orvant-hostile";

std::string readAndWrite(const std::string& text, Material* into = nullptr) {
    std::istringstream in(text);
    TextReader reader(in, "hostile.material");
    Material local;
    Material& material = into ? *into : local;
    material.read(reader, kNowhere);
    std::ostringstream out;
    material.write(out, kNowhere);
    return out.str();
}

// A material that every case below changes in one way; none of its texture files exists.
const std::string kBase =
    "NAME= Stone\n"
    "COLOR\n0.5 0.25 0.125 1\n0.2 0.2 0.2 1\n0 0 0 1\n0 0 0 1\n16\n"
    "TEXTURES\nTEXTURE UNIT= 2\nFILE= stone.jpg\nMAG FILTER= 9728\nEND TEXTURE\nEND TEXTURES\n"
    "STATE\nFOG = 1\nFOG DENSITY = 0.5\nEND STATE\n"
    "END MATERIAL\n";

std::string withLineEnds(const std::string& text, const std::string& end) {
    std::string out;
    for (char c : text) out += c == '\n' ? end : std::string(1, c);
    return out;
}

std::string insertedAfterName(const std::string& lines) {
    std::string text = kBase;
    return text.insert(text.find('\n') + 1, lines);
}

// Each file under regressions/material once broke a material round trip: what a material read
// from it writes must read back to a material that writes the same.
TEST(MaterialHostileTest, RegressionFilesSurviveARoundTrip) {
    const auto inputs = orvant::test::regressionInputs("material");
    EXPECT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        std::string written = readAndWrite(bytes);
        EXPECT_EQ(written, readAndWrite(written));
    }
}

TEST(MaterialHostileTest, ANameFillingTheLineIsKeptWhole) {
    Material material;
    readAndWrite("NAME=" + std::string(250, 'n') + "\nEND MATERIAL\n", &material);
    // "NAME= " and the name must fit the line length on the way back.
    EXPECT_EQ(std::string(TextReader::kMaxLine - 6, 'n'), material.getName());
}

TEST(MaterialHostileTest, ANulByteEndsNamesAndFileNames) {
    Material material;
    LogCapture log;
    std::string text = std::string("NAME= a\0b\nTEXTURES\nTEXTURE UNIT= 0\nFILE= \0x.jpg\n", 45) +
                       "END TEXTURE\nEND TEXTURES\nEND MATERIAL\n";
    readAndWrite(text, &material);
    EXPECT_EQ("a", material.getName());
    EXPECT_EQ(nullptr, material.getTextures().getUnit(0));
    EXPECT_TRUE(log.has("WARN", "hostile.material"));
}

// Line-level faults of every kind read as the plain file does.
TEST(MaterialHostileTest, LineFaultsReadAsThePlainMaterial) {
    const std::string plain = readAndWrite(kBase);
    std::string noFinalEnd = kBase.substr(0, kBase.size() - 1);
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"CRLF line ends", withLineEnds(kBase, "\r\n")},
        {"no final line end", noFinalEnd},
        {"CRLF and no final line end", withLineEnds(noFinalEnd, "\r\n")},
        {"NUL bytes in a skipped line", insertedAfterName(std::string("x\0\0y\n", 5))},
        {"a 10 MB line", insertedAfterName(std::string(10u << 20, 'x') + "\n")},
        {"a 10 MB line of NUL bytes", insertedAfterName(std::string(10u << 20, '\0') + "\n")},
        {"units out of range",
         insertedAfterName("TEXTURES\nTEXTURE UNIT= 2147483647\nFILE= a.jpg\nEND TEXTURE\n"
                           "TEXTURE UNIT= 4294967295\nFILE= b.jpg\nEND TEXTURE\n"
                           "TEXTURE UNIT= -2147483648\nFILE= c.jpg\nEND TEXTURE\n"
                           "TEXTURE UNIT= 8\nLABEL= Pass #0: RT 0\nEND TEXTURES\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plain, readAndWrite(c.text));
    }
}

// Non-finite numbers are read as written and written back the same way: the file says what it
// says, and a round trip does not change it.
TEST(MaterialHostileTest, NonFiniteColoursAndStateValuesRoundTrip) {
    Material material;
    std::string text =
        "NAME= m\nCOLOR\nnan inf -inf 1\n0 0 0 1\n0 0 0 1\n0 0 0 1\ninf\n"
        "STATE\nFOG DENSITY = nan\nFOG END = inf\nEND STATE\nEND MATERIAL\n";
    std::string written = readAndWrite(text, &material);
    EXPECT_TRUE(std::isnan(material.getColor().getDiffuse().x));
    EXPECT_TRUE(std::isinf(material.getColor().getShininess()));
    EXPECT_TRUE(std::isnan(material.getState().fogDensity));
    EXPECT_EQ(written, readAndWrite(written));
}

// The other text readers of this folder meet the same faults.
TEST(MaterialHostileTest, TextureSectionAndLibrarySurviveLineFaults) {
    const std::string section = "MAG FILTER= 9728\nWRAP S= 33071\nEND TEXTURE\n";
    for (const std::string& text :
         {withLineEnds(section, "\r\n"), std::string(10u << 20, 'x') + "\n" + section,
          std::string("\0\0\0\n", 4) + section}) {
        std::istringstream in(text);
        TextReader reader(in, "hostile.texture");
        zelvanor::materials::TextureParameters parameters;
        EXPECT_TRUE(zelvanor::materials::readTextureSection(reader, parameters));
        EXPECT_EQ(9728, parameters.magFilter);
        EXPECT_EQ(33071, parameters.wrapS);
    }

    TempDir dir;
    std::string library = "MATERIAL LIB= town\nMATERIAL\n" + kBase + "END LIB";
    for (const std::string& text :
         {withLineEnds(library, "\r\n"),
          "MATERIAL LIB= town\n" + std::string(10u << 20, 'x') + "\n" + kBase + "END LIB"}) {
        zelvanor::materials::MaterialLibrary loaded;
        ASSERT_TRUE(loaded.load(dir.write("town.spl", text)));
        ASSERT_NE(nullptr, loaded.get("Stone"));
        EXPECT_EQ(0.5f, loaded.get("Stone")->getColor().getDiffuse().x);
    }
}

}  // namespace
