/*
 * Covers the text form of a texture's sampling values and of the line naming its unit. Sections
 * are written to a string and read through TextReader, which has to stand just behind the end line
 * afterwards, so that the caller can go on. Bad values inside a section are skipped; a missing end
 * line is an error.
 */
#include "materials/texturesection.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/textreader.h"
#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using zelvanor::TextReader;
using namespace zelvanor::materials;

std::string written(const TextureParameters& parameters, int target) {
    std::ostringstream out;
    writeTextureSection(out, parameters, target);
    return out.str();
}

// One wrap key per dimension. 34037 is none of the three targets and gets no wrap line, though the
// filters and the end line are still written.
TEST(TextureSectionTest, WritesOnlyTheWrapKeysOfTheTarget) {
    struct Case {
        int target;
        const char* wraps;
    } cases[] = {{kTarget1D, "WRAP S= 10497\n"},
                 {kTarget2D, "WRAP T= 10497\nWRAP S= 10497\n"},
                 {kTarget3D, "WRAP R= 10497\nWRAP T= 10497\nWRAP S= 10497\n"},
                 {34037, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(std::string("MAG FILTER= 9729\nMIN FILTER= 9987\n") + c.wraps + "END TEXTURE\n",
                  written(TextureParameters(), c.target))
            << c.target;
    }
}

TEST(TextureSectionTest, ReadValuesWriteBackUnchanged) {
    // Mixed on purpose: one line ends in CR LF and one has no space after the equals sign.
    std::istringstream in(
        "MAG FILTER= 9728\r\nMIN FILTER=9729\nWRAP R= 33071\nWRAP T= 33648\nWRAP S= 10496\n"
        "END TEXTURE\nNEXT\n");
    TextReader reader(in, "m.mat");
    TextureParameters parameters;
    ASSERT_TRUE(readTextureSection(reader, parameters));
    EXPECT_EQ(9728, parameters.magFilter);
    EXPECT_EQ(9729, parameters.minFilter);
    EXPECT_EQ(33071, parameters.wrapR);
    EXPECT_EQ(33648, parameters.wrapT);
    EXPECT_EQ(10496, parameters.wrapS);
    // Written for the 3D target, as the others would leave out WRAP R.
    EXPECT_EQ(
        "MAG FILTER= 9728\nMIN FILTER= 9729\nWRAP R= 33071\nWRAP T= 33648\nWRAP S= 10496\n"
        "END TEXTURE\n",
        written(parameters, kTarget3D));
    std::string line;
    ASSERT_TRUE(reader.next(line));
    EXPECT_EQ("NEXT", line);
}

TEST(TextureSectionTest, UnknownKeysAndUnreadableValuesAreSkipped) {
    // Among these are an unknown key, a word in place of a number, a key without a value, and
    // 99999999999, which exceeds a 32-bit int.
    std::istringstream in(
        "COLOR= 5\nMAG FILTER= linear\nWRAP S\n\tWRAP T= 1\nMIN FILTER= 99999999999\nEND "
        "TEXTURE\n");
    TextReader reader(in, "m.mat");
    TextureParameters parameters;
    ASSERT_TRUE(readTextureSection(reader, parameters));
    EXPECT_EQ(TextureParameters(), parameters);
}

TEST(TextureSectionTest, InputEndingInsideTheSectionIsReported) {
    // Neither END TEXTURES nor the unterminated END TEXTURE with a trailing space counts as the
    // end line.
    const char* inputs[] = {"", "MAG FILTER= 9728\n", "MAG FILTER= 9728\nEND TEXTURES\n",
                            "MAG FILTER= 9728\nEND TEXTURE "};
    for (const char* input : inputs) {
        LogCapture log;
        std::istringstream in(input);
        TextReader reader(in, "cut.mat");
        TextureParameters parameters;
        EXPECT_FALSE(readTextureSection(reader, parameters)) << input;
        EXPECT_TRUE(log.has("ERROR", "cut.mat")) << input;
        if (*input) {
            EXPECT_EQ(9728, parameters.magFilter) << input;
        }
    }
}

TEST(TextureSectionTest, UnitsOutsideTheMaterialAreIgnoredWithAWarning) {
    // Units 0 to 7 are accepted. A number outside them is refused with a warning, while a line
    // without a number or with another key is refused silently; unit then keeps its -1.
    struct Case {
        const char* line;
        bool accepted;
        int unit;
        bool warned;
    } cases[] = {{"TEXTURE UNIT= 3", true, 3, false},   {"TEXTURE UNIT=7", true, 7, false},
                 {"TEXTURE UNIT= 0", true, 0, false},   {"TEXTURE UNIT= 8", false, -1, true},
                 {"TEXTURE UNIT= -1", false, -1, true}, {"TEXTURE UNIT= x", false, -1, false},
                 {"FILE= a.jpg", false, -1, false}};
    for (const Case& c : cases) {
        LogCapture log;
        int unit = -1;
        EXPECT_EQ(c.accepted, readTextureUnit(c.line, "units.mat", unit)) << c.line;
        EXPECT_EQ(c.unit, unit) << c.line;
        EXPECT_EQ(c.warned, log.has("WARN", "units.mat")) << c.line;
    }
}

}  // namespace
