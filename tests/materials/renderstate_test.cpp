/*
 * Checks the text form of RenderState without any OpenGL call. Writing puts out the values that
 * differ from the defaults, in a fixed order, and reading begins by restoring the defaults, so a
 * value absent from the text means its default.
 */
#include "materials/renderstate.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/textreader.h"
#include "material_text.h"

namespace {

using materialtest::everythingChanged;
using zelvanor::TextReader;
using zelvanor::materials::RenderState;
using zelvanor::math::Vec4;

// The body begins after the STATE line. Because fogEnd is 42 beforehand, a read that failed to
// reset the state would leave 42 where the tests expect the default of 1.
RenderState readState(const std::string& body) {
    RenderState state;
    state.fogEnd = 42.0f;  // reading starts from the defaults
    std::istringstream in(body);
    TextReader reader(in, "state.txt");
    state.read(reader);
    return state;
}

class RenderStateTest : public ::testing::Test {};
TEST_F(RenderStateTest, DefaultStateWritesAnEmptySection) {
    std::ostringstream out;
    RenderState().write(out);
    EXPECT_EQ("STATE\nEND STATE\n", out.str());
}

TEST_F(RenderStateTest, EveryChangedValueIsWrittenInOrderAndReadsBack) {
    std::ostringstream out;
    everythingChanged().write(out);
    // OpenGL constants are written as decimal numbers: GL_SRC_ALPHA, 0x0302, appears as 770.
    EXPECT_EQ(
        "STATE\n"
        "BLEND = 1\n"
        "BLEND COLOR = 0.1 0.2 0.3 0.4\n"
        "BLEND EQUATION = 32778\n"
        "BLEND SOURCE = 770\n"
        "BLEND DEST = 771\n"
        "FOG = 1\n"
        "FOG COLOR = 0.5 0.6 0.7 0.8\n"
        "FOG EQUATION = 9729\n"
        "FOG DENSITY = 0.045\n"
        "FOG START = 10\n"
        "FOG END = 250.5\n"
        "END STATE\n",
        out.str());
    std::string body = out.str().substr(std::string("STATE\n").size());
    EXPECT_EQ(everythingChanged(), readState(body));
}

TEST_F(RenderStateTest, KeysReadWithOrWithoutBlanksAroundTheEquals) {
    const char* lines[] = {"BLEND = 1", "BLEND=1", "BLEND   =   1", "BLEND\t= 1"};
    for (const char* line : lines) {
        RenderState state = readState(std::string(line) + "\nEND STATE\n");
        EXPECT_TRUE(state.blend) << line;
        EXPECT_FLOAT_EQ(1.0f, state.fogEnd) << line;
    }
}

TEST_F(RenderStateTest, UnreadableValuesAndUnknownKeysLeaveTheDefaults) {
    // Each line misses in its own way: too few numbers, a word for a number, a longer key that
    // starts with BLEND, a blank before the key, no value, no equals sign. The incomplete colour
    // must not be stored in part.
    RenderState state = readState(
        "BLEND COLOR = 1 2\nFOG DENSITY = dense\nBLENDING = 1\n BLEND = 1\nBLEND SOURCE =\n"
        "no equals here\nEND STATE\n");
    EXPECT_EQ(RenderState(), state);
}

}  // namespace
