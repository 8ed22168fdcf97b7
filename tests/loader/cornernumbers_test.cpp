/*
 * Checks that CornerNumbers gives equal index tuples the same number and new tuples the next one,
 * in order of first appearance. One list of corners runs against three sets of input counts, so
 * the results must agree whatever the size of the tuple space.
 */
#include "loader/cornernumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zelvanor::CornerNumbers;

namespace {

struct NumberingCase {
    std::string name;
    std::array<std::size_t, CornerNumbers::kInputs> counts;
    std::size_t corners;
};

class CornerNumbersTest : public ::testing::TestWithParam<NumberingCase> {};

// Positions, normals and texture coordinates with their own indices; the corners of two faces
// of a box share positions but not normals.
TEST_P(CornerNumbersTest, NumbersDistinctCornersInTheOrderTheyFirstAppear) {
    const std::uint32_t unused = UINT32_MAX;
    const std::vector<CornerNumbers::Corner> corners = {
        {0, 0, 0, unused, unused}, {1, 0, 1, unused, unused}, {2, 0, 2, unused, unused},
        {0, 0, 0, unused, unused}, {2, 0, 2, unused, unused}, {3, 0, 3, unused, unused},
        {0, 1, 0, unused, unused}, {7, 5, 3, unused, unused}, {1, 0, 1, unused, unused}};
    // Corner 3 repeats corner 0 and gets 0 again; corner 6 differs from corner 0 in the normal
    // alone and gets a new number, 4.
    const std::vector<std::uint32_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 1};
    CornerNumbers numbers(GetParam().counts, GetParam().corners);
    numbers.reserve(corners.size());
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        auto [number, added] = numbers.number(corners[i], next);
        EXPECT_EQ(number, expected[i]) << "corner " << i;
        EXPECT_EQ(added, number == next) << "corner " << i;
        if (added) ++next;
    }
    EXPECT_EQ(next, 6u);
}

// The largest indices used, 7, 5 and 3, just fit the smallest counts, 8, 6 and 4, whose product is
// 192.
INSTANTIATE_TEST_SUITE_P(
    Tables, CornerNumbersTest,
    ::testing::Values(
        NumberingCase{"FlatTable", {8, 6, 4, 0, 0}, 36},
        NumberingCase{"HashedWhenTheTuplesOutnumberTheCorners", {100000, 100000, 4, 0, 0}, 36},
        NumberingCase{
            "HashedWhenTheProductOverflows", {SIZE_MAX / 2, SIZE_MAX / 2, SIZE_MAX / 2, 0, 0}, 36}),
    [](const ::testing::TestParamInfo<NumberingCase>& info) { return info.param.name; });

}  // namespace
