/*
 * Feeds a table of texts to zelvanor::scanInt and checks both the returned flag and the int it was
 * given to fill. The cases cover leading blanks, signs, trailing text, the two ends of the int
 * range and numbers just outside it.
 */
#include "engine/scanint.h"

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace {

struct ScanCase {
    const char* name;
    const char* text;
    bool scans;
    int value;
};

class ScanIntTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanIntTest, ReadsADecimalIntOrLeavesTheTargetAlone) {
    const ScanCase& c = GetParam();
    // No case expects -99, so a failed scan that still wrote to the target, even a 0, fails the
    // second check.
    int value = -99;
    EXPECT_EQ(c.scans, zelvanor::scanInt(c.text, value));
    EXPECT_EQ(c.scans ? c.value : -99, value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScanIntTest,
    ::testing::Values(ScanCase{"Plain", "42", true, 42},
                      ScanCase{"BlanksBeforeAndTextAfter", " \t-7 px", true, -7},
                      ScanCase{"PlusSign", "+3", true, 3}, ScanCase{"Empty", "", false, 0},
                      ScanCase{"Word", "linear", false, 0},
                      ScanCase{"Largest", "2147483647", true, 2147483647},
                      ScanCase{"Smallest", "-2147483648", true, -2147483647 - 1},
                      ScanCase{"OneAboveInt", "2147483648", false, 0},
                      ScanCase{"OneBelowInt", "-2147483649", false, 0},
                      ScanCase{"BeyondLong", "99999999999999999999", false, 0}),
    orvant::test::CaseName());

}  // namespace
