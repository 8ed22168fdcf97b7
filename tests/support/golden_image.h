#pragma once

#include <gtest/gtest.h>

#include <string>

namespace orvant::test {

// Compares the colour buffer's lower-left width x height pixels with tests/data/golden/NAME.ppm:
// every channel of every pixel within tolerance, which absorbs rounding differences between
// drivers. With ORVANT_UPDATE_GOLDEN set in the environment the file is written instead.
::testing::AssertionResult matchesGolden(const std::string& name, int width, int height,
                                         int tolerance);

}  // namespace orvant::test
