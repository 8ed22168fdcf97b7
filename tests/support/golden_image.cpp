/*
 * Compares what OpenGL has drawn with a stored PPM image. matchesGolden reads the colour buffer,
 * turns its rows top-down, and then either writes them as the new golden image or loads the stored
 * one and looks for the channel that differs most. The caller needs a current context with the
 * picture already drawn.
 */
#include "support/golden_image.h"

#include <GL/glew.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace orvant::test {
namespace {

using Pixels = std::vector<unsigned char>;

// The name comes without its extension, which is added here.
std::filesystem::path goldenPath(const std::string& name) {
    return std::filesystem::path(ORVANT_TEST_DATA_DIR) / "golden" / (name + ".ppm");
}

// Rows top-down, as image files store them.
Pixels readColourBuffer(int width, int height) {
    Pixels bottomUp(static_cast<std::size_t>(width) * height * 3);
    // With OpenGL's default alignment of 4, a row of 5 pixels would take 16 bytes instead of 15
    // and run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    Pixels topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + (height - 1 - y) * row, row, topDown.data() + y * row);
    return topDown;
}

// The folder must exist, as opening the stream does not create it; a failed open also ends in
// false.
bool writePpm(const std::filesystem::path& path, const Pixels& pixels, int width, int height) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    out.write(reinterpret_cast<const char*>(pixels.data()),
              static_cast<std::streamsize>(pixels.size()));
    return static_cast<bool>(out);
}

bool readPpm(const std::filesystem::path& path, Pixels& pixels, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, levels = 0;
    if (!(in >> magic >> w >> h >> levels) || magic != "P6" || w != width || h != height ||
        levels != 255)
        return false;
    // Exactly one whitespace byte parts the header from the pixels. Skipping more could swallow a
    // first pixel byte that happens to look like a space.
    in.get();
    pixels.resize(static_cast<std::size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    // A file cut short gives fewer bytes than the size asks for and is refused.
    return static_cast<std::size_t>(in.gcount()) == pixels.size();
}

}  // namespace

::testing::AssertionResult matchesGolden(const std::string& name, int width, int height,
                                         int tolerance) {
    const Pixels actual = readColourBuffer(width, height);
    const std::filesystem::path path = goldenPath(name);
    // Being set is enough, whatever the value: even 0 turns on writing.
    if (std::getenv("ORVANT_UPDATE_GOLDEN")) {
        if (writePpm(path, actual, width, height)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cannot write " << path;
    }
    Pixels expected;
    if (!readPpm(path, expected, width, height))
        return ::testing::AssertionFailure()
               << "no " << width << "x" << height << " golden image at " << path
               << " (ORVANT_UPDATE_GOLDEN=1 writes it)";
    int worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Both bytes are promoted to int before the subtraction, so 10 - 20 gives -10 and not a
        // wrapped value.
        int difference = std::abs(actual[i] - expected[i]);
        if (difference > worst) worst = difference, worstAt = i;
    }
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    // Three channels make a pixel: at width 64, worstAt 400 is pixel 133, which is x 5, y 2.
    const std::size_t pixel = worstAt / 3;
    return ::testing::AssertionFailure()
           << name << ": channel differs by " << worst << " (tolerance " << tolerance << ") at x "
           << pixel % width << ", y " << pixel / width << " from the top";
}

}  // namespace orvant::test
