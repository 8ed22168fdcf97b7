/*
 * Feeds hand-built headers to identifyImage and plain numbers to isSaneImageSize, without image
 * files or a decoder. The builders produce the leading bytes from which kind and size are read,
 * big-endian for PNG and JPEG, little-endian for BMP and TGA; the tests then cut, extend or rename
 * them. Literals with zero bytes carry an explicit length, since they would otherwise end at the
 * first one.
 */
#include "materials/textureimage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zelvanor::materials;

std::string bigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Bytes past the fourth are zero padding.
std::string littleEndian(std::uint32_t value, int bytes) {
    std::string out;
    // The i < 4 test also keeps the shift below 32, from where it is undefined for a 32-bit value;
    // littleEndian(0, 12) relies on that.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(i < 4 ? (value >> (8 * i)) & 0xFF : 0);
    return out;
}

// The chunk length 13 covers width, height and five further bytes. The size ends at byte 24, so
// the cut at 20 in a later test keeps the width and loses the height.
std::string png(std::uint32_t width, std::uint32_t height) {
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(width, 4) +
           bigEndian(height, 4) + std::string("\x08\x06\0\0\0", 5);
}

// Height is stored before width. The frame follows an APP0 segment and two fill bytes, so a reader
// has to step over both. Segment lengths count their own two bytes, as in 16 = 2 + 14.
std::string jpeg(std::uint32_t width, std::uint32_t height) {
    std::string app0 = "\xFF\xE0" + bigEndian(16, 2) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
    std::string sof = "\xFF\xC0" + bigEndian(11, 2) + "\x08" + bigEndian(height, 2) +
                      bigEndian(width, 2) + std::string("\x01\x01\x11\x00", 4);
    return "\xFF\xD8" + app0 + "\xFF\xFF" + sof + "\xFF\xDA";
}

// The casts keep the two's complement bits: a height of -5 marks rows stored from the top and is
// to be read as 5.
std::string bmp(std::int32_t width, std::int32_t height) {
    return "BM" + littleEndian(0, 12) + littleEndian(40, 4) +
           littleEndian(static_cast<std::uint32_t>(width), 4) +
           littleEndian(static_cast<std::uint32_t>(height), 4) + littleEndian(0x00200001, 4);
}

// TGA has no signature at its start, so the name or the footer has to identify it. The kind sits
// at byte 2 and the size at bytes 12 to 15.
std::string tga(std::uint32_t width, std::uint32_t height, char kind = 2) {
    return std::string("\0\0", 2) + kind + std::string(9, '\0') + littleEndian(width, 2) +
           littleEndian(height, 2) + std::string("\x20\x28", 2);
}

const std::string kTgaFooter = std::string(8, '\0') + std::string("TRUEVISION-XFILE.\0", 18);

ImageHeader identify(const std::string& bytes, const std::string& name) {
    return identifyImage(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), name);
}

TEST(TextureImageTest, KindAndSizeComeFromTheFirstBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
        ImageType type;
        std::uint32_t width, height;
    } cases[] = {
        {"png", png(640, 480), "a.jpg", ImageType::Png, 640, 480},
        {"jpeg after app0 and fill", jpeg(1024, 8), "a.png", ImageType::Jpeg, 1024, 8},
        {"bmp", bmp(3, 5), "a", ImageType::Bmp, 3, 5},
        {"bmp top-down", bmp(3, -5), "a.bmp", ImageType::Bmp, 3, 5},
        {"bmp core header",
         "BM" + littleEndian(0, 12) + littleEndian(12, 4) + littleEndian(7, 2) + littleEndian(9, 2),
         "a.bmp", ImageType::Bmp, 7, 9},
        {"tga by extension", tga(4, 2), "dir.x/stone.TGA", ImageType::Tga, 4, 2},
        {"tga by footer", tga(4, 2) + std::string(32, '\0') + kTgaFooter, "stone.dat",
         ImageType::Tga, 4, 2},
    };
    for (const Case& c : cases) {
        ImageHeader header = identify(c.bytes, c.name);
        EXPECT_EQ(c.type, header.type) << c.what;
        EXPECT_EQ(c.width, header.width) << c.what;
        EXPECT_EQ(c.height, header.height) << c.what;
    }
}

TEST(TextureImageTest, ContentOfNoKnownKindIsUnknown) {
    std::string dicom = std::string(128, '\0') + "DICM" + std::string(64, '\0');
    // 26 bytes end just after the frame's length field, before its height.
    std::string jpegCut = jpeg(8, 8).substr(0, 26);
    // The segment claims 65535 bytes while the input has 10 in total, so the scan must check
    // before it jumps.
    std::string jpegLongSegment = "\xFF\xD8\xFF\xE0" + bigEndian(0xFFFF, 2) + "JFIF";
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
    } cases[] = {
        {"empty", "", "a.png"},
        {"garbage", "just some text, not an image", "a.jpg"},
        {"gif", "GIF89a" + littleEndian(2, 2) + littleEndian(2, 2) + std::string(8, '\0'), "a.gif"},
        {"psd", "8BPS" + bigEndian(1, 2) + std::string(20, '\0'), "a.psd"},
        {"dicom", dicom, "a.dcm"},
        {"png signature only", png(4, 4).substr(0, 8), "a.png"},
        {"png cut inside the size", png(4, 4).substr(0, 20), "a.png"},
        {"jpeg cut before its frame", jpegCut, "a.jpg"},
        {"jpeg segment past the end", jpegLongSegment, "a.jpg"},
        {"jpeg data before its frame", std::string("\xFF\xD8\xFF\xDA\0\2", 6), "a.jpg"},
        {"bmp negative width", bmp(-3, 5), "a.bmp"},
        {"tga bytes under another name", tga(4, 2), "a.jpg"},
        {"tga without an image kind", tga(4, 2, 0), "a.tga"},
        {"tga cut short", tga(4, 2).substr(0, 12), "a.tga"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageType::Unknown, identify(c.bytes, c.name).type) << c.what;
}

TEST(TextureImageTest, AbsurdSizesAreNotSane) {
    // Two limits show here. A side of 16384 passes and 16385 fails; 16384 x 4096, or 2^26 texels,
    // passes and 4096 x 4096 x 8, or 2^27, fails. A zero dimension fails as well.
    struct Case {
        std::uint64_t width, height, depth;
        bool sane;
    } cases[] = {{1, 1, 1, true},          {16384, 4096, 1, true},
                 {16384, 16384, 1, false}, {0, 5, 1, false},
                 {5, 0, 1, false},         {16385, 1, 1, false},
                 {4096, 4096, 8, false},   {0xFFFFFFFF, 0xFFFFFFFF, 1, false},
                 {64, 64, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.sane, isSaneImageSize(c.width, c.height, c.depth))
            << c.width << "x" << c.height << "x" << c.depth;
}

}  // namespace
