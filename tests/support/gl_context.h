#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace orvant::test {

// A real OpenGL compatibility context on the X display (Xvfb in CI), shared by every GL test of a
// test program. Tests derive from GLTest; without a display they fail instead of being skipped.
class GLTest : public ::testing::Test {
public:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

protected:
    void SetUp() override;
    // Fails the test when it left OpenGL errors pending.
    void TearDown() override;

    // RGBA of the pixel at (x, y), y counted from the bottom as OpenGL does.
    std::array<std::uint8_t, 4> readPixel(int x, int y) const;
};

// Opens the shared context once; returns an empty string on success or why it failed.
const char* ensureGLContext();

// Leaves no context current, for tests of what happens without one (the shared context stays
// open and the next GL test makes it current again).
void releaseGLContext();

}  // namespace orvant::test
