/*
 * Checks the one-line text form of a uniform: name, type number, an int, two floats, then the
 * values. The type decides how many values follow, both when a line is parsed and when it is
 * written.
 */
#include "materials/uniform.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using zelvanor::materials::Uniform;

TEST(UniformTest, Mat4LineCarriesSixteenValuesAfterTheOtherFields) {
    Uniform uniform;
    // 35676 is GL_FLOAT_MAT4, so 16 values follow the five leading fields; the 4 is the thirteenth
    // and lands at index 12.
    ASSERT_TRUE(uniform.parse("placement 35676 3 0.5 2 1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1"));
    EXPECT_EQ("placement", uniform.name);
    EXPECT_EQ(GL_FLOAT_MAT4, uniform.type);
    EXPECT_EQ(16, uniform.count);
    EXPECT_EQ(3, uniform.auxInt);
    EXPECT_FLOAT_EQ(0.5f, uniform.auxFloat1);
    EXPECT_FLOAT_EQ(2.0f, uniform.auxFloat2);
    EXPECT_FLOAT_EQ(4.0f, uniform.values[12]);
    EXPECT_FLOAT_EQ(1.0f, uniform.values[15]);
}

TEST(UniformTest, WrittenLineParsesBackToTheSameUniform) {
    Uniform original;
    original.name = "tint";
    original.setType(GL_FLOAT_VEC3);
    original.auxInt = 7;
    original.auxFloat1 = 0.25f;
    original.auxFloat2 = 3.0f;
    original.values[0] = 0.1f;
    original.values[1] = 1.0f;
    original.values[2] = 0.045f;
    std::ostringstream out;
    original.write(out);
    // Numbers come out in short form, 0.1 rather than 0.100000001, and parse has to accept the
    // newline at the end.
    EXPECT_EQ("tint 35665 7 0.25 3 0.1 1 0.045\n", out.str());

    Uniform back;
    ASSERT_TRUE(back.parse(out.str()));
    EXPECT_EQ(original.type, back.type);
    EXPECT_EQ(original.count, back.count);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(original.values[i], back.values[i]);
}

// An unsupported type falls back to type 0 with no values, and GL_SAMPLER_1D_SHADOW is treated as
// one.
TEST(UniformTest, ValueCountsFollowTheType) {
    struct Case {
        int type;
        int count;
    };
    const Case cases[] = {{GL_FLOAT, 1},       {GL_SAMPLER_2D, 1},        {GL_BOOL_VEC2, 2},
                          {GL_INT_VEC3, 3},    {GL_FLOAT_MAT2, 4},        {GL_FLOAT_MAT3, 9},
                          {GL_FLOAT_MAT4, 16}, {GL_SAMPLER_1D_SHADOW, 0}, {12345, 0}};
    for (const Case& c : cases) {
        Uniform uniform;
        uniform.setType(c.type);
        EXPECT_EQ(c.count, uniform.count) << c.type;
        EXPECT_EQ(c.count == 0 ? 0 : c.type, uniform.type) << c.type;
    }
}

TEST(UniformTest, MalformedLinesLeaveTheUniformUntouched) {
    // One line lacks its second float, and two give three values where the type asks for 4 or 16.
    // Name and type must keep their earlier contents, so parse may store neither until the whole
    // line is valid.
    const char* lines[] = {"",
                           "lonely",
                           "tint notanumber 1 0 1",
                           "tint 35666 1 0",
                           "tint 35666 1 0 1 0.5 0.5 0.5",
                           "placement 35676 1 0 1 1 2 3"};
    for (const char* line : lines) {
        Uniform uniform;
        uniform.name = "before";
        EXPECT_FALSE(uniform.parse(line)) << line;
        EXPECT_EQ("before", uniform.name) << line;
        EXPECT_EQ(1, uniform.type) << line;
    }
}

}  // namespace
