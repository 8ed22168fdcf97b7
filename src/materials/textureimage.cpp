#include "materials/textureimage.h"

#include <cstring>

#include "mendral/filenames.h"

namespace zelvanor::materials {
namespace {

// Read-only view of a file's first bytes; every access is checked against the bytes present in a
// form that cannot overflow.
class HeaderBytes {
public:
    HeaderBytes(const unsigned char* data, std::size_t size) : data(data), size(size) {}

    bool has(std::size_t offset, std::size_t count) const {
        return count <= size && offset <= size - count;
    }
    bool matches(std::size_t offset, const char* bytes, std::size_t count) const {
        return has(offset, count) && std::memcmp(data + offset, bytes, count) == 0;
    }
    bool byte(std::size_t offset, std::uint32_t& value) const {
        if (!has(offset, 1)) return false;
        value = data[offset];
        return true;
    }
    bool bigEndian(std::size_t offset, std::size_t count, std::uint32_t& value) const {
        if (!has(offset, count)) return false;
        value = 0;
        for (std::size_t i = 0; i < count; ++i) value = (value << 8) | data[offset + i];
        return true;
    }
    bool littleEndian(std::size_t offset, std::size_t count, std::uint32_t& value) const {
        if (!has(offset, count)) return false;
        value = 0;
        for (std::size_t i = count; i > 0; --i) value = (value << 8) | data[offset + i - 1];
        return true;
    }
    std::size_t length() const { return size; }

private:
    const unsigned char* data;
    std::size_t size;
};

ImageHeader sized(ImageType type, std::uint32_t width, std::uint32_t height) {
    ImageHeader header;
    header.type = type;
    header.width = width;
    header.height = height;
    return header;
}

bool isPng(const HeaderBytes& bytes, ImageHeader& header) {
    if (!bytes.matches(0, "\x89PNG\r\n\x1a\n", 8) || !bytes.matches(12, "IHDR", 4)) return false;
    std::uint32_t width = 0, height = 0;
    if (!bytes.bigEndian(16, 4, width) || !bytes.bigEndian(20, 4, height)) return false;
    header = sized(ImageType::Png, width, height);
    return true;
}

// Start-of-frame markers carry the size; C4, C8 and CC share their range but are other segments.
bool isStartOfFrame(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandaloneMarker(std::uint32_t marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the marker segments up to the frame header; the image data starts only after it.
bool isJpeg(const HeaderBytes& bytes, ImageHeader& header) {
    if (!bytes.matches(0, "\xFF\xD8\xFF", 3)) return false;
    std::size_t at = 2;
    std::uint32_t value = 0;
    while (bytes.byte(at, value) && value == 0xFF) {
        std::uint32_t marker = 0;
        while (bytes.byte(at + 1, marker) && marker == 0xFF) ++at;
        if (!bytes.byte(at + 1, marker)) return false;
        if (marker == 0xD9 || marker == 0xDA) return false;  // image end or data before a frame
        if (isStandaloneMarker(marker)) {
            at += 2;
            continue;
        }
        std::uint32_t length = 0;
        if (!bytes.bigEndian(at + 2, 2, length) || length < 2) return false;
        if (isStartOfFrame(marker)) {
            std::uint32_t width = 0, height = 0;
            if (!bytes.bigEndian(at + 5, 2, height) || !bytes.bigEndian(at + 7, 2, width))
                return false;
            header = sized(ImageType::Jpeg, width, height);
            return true;
        }
        if (!bytes.has(at + 2, length)) return false;
        at += 2 + length;
    }
    return false;
}

// The info header's size tells the old core header (16-bit sizes) from the later ones; a negative
// height marks rows stored top-down.
bool isBmp(const HeaderBytes& bytes, ImageHeader& header) {
    std::uint32_t infoSize = 0;
    if (!bytes.matches(0, "BM", 2) || !bytes.littleEndian(14, 4, infoSize)) return false;
    std::uint32_t width = 0, height = 0;
    if (infoSize == 12) {
        if (!bytes.littleEndian(18, 2, width) || !bytes.littleEndian(20, 2, height)) return false;
    } else {
        if (!bytes.littleEndian(18, 4, width) || !bytes.littleEndian(22, 4, height)) return false;
        if (width & 0x80000000u) return false;
        if (height & 0x80000000u) height = ~height + 1;
    }
    header = sized(ImageType::Bmp, width, height);
    return true;
}

bool hasTgaFooter(const HeaderBytes& bytes) {
    const std::size_t footerLength = 18;
    return bytes.length() >= footerLength &&
           bytes.matches(bytes.length() - footerLength, "TRUEVISION-XFILE.\0", footerLength);
}

bool isTga(const HeaderBytes& bytes, const std::string& fileName, ImageHeader& header) {
    if (!hasTgaFooter(bytes) && filenames::getExtensionLower(fileName) != "tga") return false;
    std::uint32_t colourMap = 0, kind = 0, depth = 0, width = 0, height = 0;
    if (!bytes.byte(1, colourMap) || !bytes.byte(2, kind) || !bytes.byte(16, depth) ||
        !bytes.littleEndian(12, 2, width) || !bytes.littleEndian(14, 2, height))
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
    HeaderBytes bytes(data, size);
    ImageHeader header;
    if (isPng(bytes, header) || isJpeg(bytes, header) || isBmp(bytes, header) ||
        isTga(bytes, fileName, header))
        return header;
    return ImageHeader();
}

bool isSaneImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t depth) {
    if (width == 0 || height == 0 || depth == 0) return false;
    if (width > kMaxImageSide || height > kMaxImageSide || depth > kMaxImageSide) return false;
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
