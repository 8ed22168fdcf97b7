/*
 * Tells an image file's kind and declared size from its bytes, without decoding pixels.
 * identifyImage() tries the PNG, JPEG, BMP and TGA tests in that order and stops at the first that
 * succeeds. The tests take the reader by value, so one that fails midway leaves the next to start
 * at the first byte, and they fill the header only on success. The sizes are as declared and may
 * be zero or huge; isSaneImageSize() is the separate check for that.
 */
#include "materials/textureimage.h"

#include <cstring>

#include "mendral/filenames.h"
#include "scene/bytereader.h"

namespace zelvanor::materials {
namespace {

// Whether the next bytes are exactly these; they are read either way.
bool readSignature(scene::ByteReader& in, const char* bytes, std::size_t count) {
    // Bounds the signature length: a count above 32 fails before anything is read. The longest one
    // used here is the 18-byte TGA footer.
    char found[32];
    return count <= sizeof found && in.readBytes(found, count) &&
           std::memcmp(found, bytes, count) == 0;
}

ImageHeader sized(ImageType type, std::uint32_t width, std::uint32_t height) {
    ImageHeader header;
    header.type = type;
    header.width = width;
    header.height = height;
    return header;
}

bool isPng(scene::ByteReader in, ImageHeader& header) {
    std::uint32_t width = 0, height = 0;
    // The 4 bytes skipped are the length of the first chunk, which in a PNG must be IHDR and
    // starts with width and height, both big-endian.
    if (!readSignature(in, "\x89PNG\r\n\x1a\n", 8) || !in.skip(4) ||
        !readSignature(in, "IHDR", 4) || !in.readUInt32BigEndian(width) ||
        !in.readUInt32BigEndian(height))
        return false;
    header = sized(ImageType::Png, width, height);
    return true;
}

// Start-of-frame markers carry the size; C4, C8 and CC share their range but are other segments.
bool isStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// These markers have no length field; treating them like other segments would take the bytes that
// follow for a length.
bool isStandaloneMarker(std::uint8_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Reads a marker's code after its 0xFF, past any fill bytes (more 0xFF).
bool readMarker(scene::ByteReader& in, std::uint8_t& marker) {
    // For the bytes FF FF C0, with the first FF already consumed, the loop passes the second FF
    // and returns C0.
    do {
        if (!in.readUInt8(marker)) return false;
    } while (marker == 0xFF);
    return true;
}

bool readFrameSize(scene::ByteReader& in, ImageHeader& header) {
    std::uint16_t width = 0, height = 0;
    // Expects the reader just past the segment length. One byte of sample precision comes first,
    // then height before width.
    if (!in.skip(1) || !in.readUInt16BigEndian(height) || !in.readUInt16BigEndian(width))
        return false;
    header = sized(ImageType::Jpeg, width, height);
    return true;
}

// Walks the marker segments up to the frame header; the image data starts only after it.
bool isJpeg(scene::ByteReader in, ImageHeader& header) {
    // The third signature byte is already the 0xFF of the first marker, so the loop can begin with
    // readMarker(). The check for "\xFF" at the loop's end does the same for the next marker.
    if (!readSignature(in, "\xFF\xD8\xFF", 3)) return false;
    std::uint8_t marker = 0;
    while (readMarker(in, marker)) {
        if (marker == 0xD9 || marker == 0xDA) return false;  // image end or data before a frame
        if (!isStandaloneMarker(marker)) {
            std::uint16_t length = 0;
            // The length counts its own two bytes, so a segment of length 16 has 14 more to skip.
            // A length below 2 is refused because length - 2u would wrap to a huge skip.
            if (!in.readUInt16BigEndian(length) || length < 2) return false;
            if (isStartOfFrame(marker)) return readFrameSize(in, header);
            if (!in.skip(length - 2u)) return false;
        }
        if (!readSignature(in, "\xFF", 1)) return false;
    }
    return false;
}

// The info header's size tells the old core header (16-bit sizes) from the later ones; a negative
// height marks rows stored top-down.
bool isBmp(scene::ByteReader in, ImageHeader& header) {
    std::uint32_t infoSize = 0;
    // 2 signature bytes and 12 skipped ones make up the 14-byte file header; the info header
    // follows and begins with its own size.
    if (!readSignature(in, "BM", 2) || !in.skip(12) || !in.readUInt32(infoSize)) return false;
    std::uint32_t width = 0, height = 0;
    if (infoSize == 12) {
        std::uint16_t coreWidth = 0, coreHeight = 0;
        if (!in.readUInt16(coreWidth) || !in.readUInt16(coreHeight)) return false;
        width = coreWidth;
        height = coreHeight;
    } else {
        if (!in.readUInt32(width) || !in.readUInt32(height)) return false;
        if (width & 0x80000000u) return false;
        // Two's complement negation in unsigned arithmetic: a stored height of -100 is 0xFFFFFF9C,
        // its complement is 0x63, and adding 1 gives 0x64, which is 100.
        if (height & 0x80000000u) height = ~height + 1;
    }
    header = sized(ImageType::Bmp, width, height);
    return true;
}

bool hasTgaFooter(scene::ByteReader in) {
    const std::size_t footerLength = 18;
    // The length test comes first because the unsigned subtraction would wrap for a shorter file.
    // The 18 bytes compared include the zero written at the end of the literal.
    return in.remaining() >= footerLength && in.skip(in.remaining() - footerLength) &&
           readSignature(in, "TRUEVISION-XFILE.\0", footerLength);
}

bool isTga(scene::ByteReader in, const std::string& fileName, ImageHeader& header) {
    if (!hasTgaFooter(in) && filenames::getExtensionLower(fileName) != "tga") return false;
    std::uint8_t colourMap = 0, kind = 0, depth = 0;
    std::uint16_t width = 0, height = 0;
    // The reads and skips add up to 12 bytes before the width. Colour map flag, kind and depth are
    // kept because they are what the plausibility test below relies on.
    if (!in.skip(1) || !in.readUInt8(colourMap) || !in.readUInt8(kind) || !in.skip(9) ||
        !in.readUInt16(width) || !in.readUInt16(height) || !in.readUInt8(depth))
        return false;
    bool knownKind = kind == 1 || kind == 2 || kind == 3 || kind == 9 || kind == 10 || kind == 11;
    bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (colourMap > 1 || !knownKind || !knownDepth) return false;
    header = sized(ImageType::Tga, width, height);
    return true;
}

}  // namespace

ImageHeader identifyImage(const unsigned char* data, std::size_t size,
                          const std::string& fileName) {
    const scene::ByteReader bytes(data, size);
    ImageHeader header;
    if (isPng(bytes, header) || isJpeg(bytes, header) || isBmp(bytes, header) ||
        isTga(bytes, fileName, header))
        return header;
    return ImageHeader();
}

bool isSaneImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t depth) {
    if (width == 0 || height == 0 || depth == 0) return false;
    if (width > kMaxImageSide || height > kMaxImageSide || depth > kMaxImageSide) return false;
    // With sides capped at 16384 (2^14) the product is at most 2^44, so it can't overflow 64 bits.
    // 8192 x 8192 x 1 x 4 is exactly kMaxImageBytes and passes; 16384 x 16384 x 1 x 4 is four
    // times that and fails.
    return width * height * depth * 4 <= kMaxImageBytes;
}

const char* imageTypeName(ImageType type) {
    switch (type) {
        case ImageType::Jpeg:
            return "JPEG";
        case ImageType::Png:
            return "PNG";
        case ImageType::Bmp:
            return "BMP";
        case ImageType::Tga:
            return "TGA";
        case ImageType::Unknown:
            break;
    }
    return "unknown";
}

}  // namespace zelvanor::materials
