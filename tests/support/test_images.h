/*
 * Builds small images for tests of image readers. Pictures are held as RGBA with the top row
 * first, and the TGA and BMP writers turn them into file bytes by hand, so the expected pixels do
 * not depend on an encoder. saveWithDevIL covers the compressed formats with a plain grey image
 * instead.
 */
#pragma once

#include <IL/il.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvant::test {

using Rgba = std::array<std::uint8_t, 4>;

// Pixels of a small image, rows from the top of the picture.
struct Picture {
    int width;
    int height;
    std::vector<Rgba> pixels;

    // Rows lie one after another: at width 4, x 1 in row 2 is pixel 9. Nothing checks the range.
    const Rgba& at(int x, int rowFromTop) const { return pixels[rowFromTop * width + x]; }
};

inline Picture uniformPicture(int width, int height, Rgba colour) {
    return Picture{width, height, std::vector<Rgba>(width * height, colour)};
}

// Lowest byte first: 300 in two bytes becomes 0x2C, 0x01. Higher bytes that do not fit are
// dropped.
inline void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Uncompressed 32-bit TGA; rows stored from the top when topFirst, else from the bottom.
inline std::string tgaBytes(const Picture& picture, bool topFirst) {
    std::string out(2, '\0');
    out += '\x02';
    out += std::string(9, '\0');
    putLittleEndian(out, picture.width, 2);
    putLittleEndian(out, picture.height, 2);
    out += '\x20';
    // The low bits announce 8 bits of alpha and 0x20 says that the first row is the top one, so
    // this flag and the row order below must agree.
    out += static_cast<char>(0x08 | (topFirst ? 0x20 : 0));
    for (int row = 0; row < picture.height; ++row) {
        int fromTop = topFirst ? row : picture.height - 1 - row;
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& p = picture.at(x, fromTop);
            // TGA stores blue first, so red and blue change places.
            out += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0]),
                    static_cast<char>(p[3])};
        }
    }
    return out;
}

// 24-bit BMP, rows stored from the bottom as the format has them.
inline std::string bmpBytes(const Picture& picture) {
    // BMP rows are padded to a multiple of 4 bytes: 2 pixels take 6 bytes and are stored as 8.
    int rowBytes = (picture.width * 3 + 3) / 4 * 4;
    std::string out = "BM";
    // The two headers take 14 + 40 = 54 bytes, so a 2 x 2 picture makes a file of 54 + 16 = 70.
    putLittleEndian(out, 54 + rowBytes * picture.height, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, picture.width, 4);
    putLittleEndian(out, picture.height, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 24, 2);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, rowBytes * picture.height, 4);
    out += std::string(16, '\0');
    for (int row = picture.height - 1; row >= 0; --row) {
        std::string bytes;
        for (int x = 0; x < picture.width; ++x) {
            const Rgba& p = picture.at(x, row);
            bytes += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
        }
        // Fills the row up to rowBytes with zeros; alpha has no place in 24 bits and is left out.
        bytes.resize(rowBytes, '\0');
        out += bytes;
    }
    return out;
}

// Writes a uniform image with DevIL's own encoder (PNG, JPEG); false when it cannot.
inline bool saveWithDevIL(const std::string& fileName, ILenum type, int width, int height) {
    std::vector<std::uint8_t> data(width * height * 3, 0x80);
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    // Saving is tried only when the pixels were accepted, and the image is deleted either way.
    // DevIL must have been initialised by the caller.
    bool saved = ilTexImage(width, height, 1, 3, IL_RGB, IL_UNSIGNED_BYTE, data.data()) &&
                 ilSave(type, fileName.c_str());
    ilDeleteImages(1, &image);
    return saved;
}

}  // namespace orvant::test
