#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zelvanor::materials {

// Image kinds a texture file may hold. Textures come from data folders, so a file is decoded only
// by the decoder of the kind its own bytes declare, and only kinds listed here are decoded.
enum class ImageType { Unknown, Jpeg, Png, Bmp, Tga };

struct ImageHeader {
    ImageType type = ImageType::Unknown;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Largest texture file read, and the largest side and RGBA pixel buffer accepted.
constexpr std::size_t kMaxImageFileBytes = 256u << 20;
constexpr std::uint32_t kMaxImageSide = 16384;
constexpr std::uint64_t kMaxImageBytes = 256u << 20;

// Kind and size declared by the first bytes of a file. JPEG, PNG and BMP are known by their
// signature; TGA has none, so it needs the TGA 2.0 footer or the extension ".tga" (any case) in
// fileName together with a plausible header. Unknown when nothing matches or the header that
// carries the size is cut short.
ImageHeader identifyImage(const unsigned char* data, std::size_t size, const std::string& fileName);

// Whether an image of these sizes has a pixel buffer this program is willing to allocate.
bool isSaneImageSize(std::uint64_t width, std::uint64_t height, std::uint64_t depth = 1);

const char* imageTypeName(ImageType type);

}  // namespace zelvanor::materials
