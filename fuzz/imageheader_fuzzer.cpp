#include <cstdint>

#include "fuzz_support.h"
#include "materials/textureimage.h"

// The header sniffing that decides whether a texture file reaches a decoder at all. The first
// byte picks the file name, since TGA is known partly by its extension.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* name = data[0] & 1 ? "fuzz.TGA" : "fuzz.png";
    zelvanor::materials::ImageHeader header =
        zelvanor::materials::identifyImage(data + 1, size - 1, name);
    if (header.type == zelvanor::materials::ImageType::Unknown &&
        (header.width != 0 || header.height != 0)) {
        std::abort();
    }
    return 0;
}
