/*
 * Turns an image file, or an embedded image of the same name, into a DevIL image that the base
 * class can convert and copy. The bytes are identified and their declared size checked first, then
 * one decoder runs and the size it reports is checked again. DevIL works on whichever image is
 * currently bound, a state shared by all textures, so the accessors bind their own image before
 * they ask. An image number of 0 means that nothing is held.
 */
#include "materials/ctexturedevil.h"

#include <IL/il.h>

#include <fstream>

#include "engine/logger.h"
#include "materials/textureimage.h"
#include "mendral/embeddedimages.h"
#include "mendral/filenames.h"

namespace zelvanor::materials {
namespace {

ILenum decoderFor(ImageType type) {
    switch (type) {
        case ImageType::Jpeg:
            return IL_JPG;
        case ImageType::Png:
            return IL_PNG;
        case ImageType::Bmp:
            return IL_BMP;
        case ImageType::Tga:
            return IL_TGA;
        case ImageType::Unknown:
            break;
    }
    // Reached only for Unknown, which decode has already turned away through acceptHeader.
    return IL_TYPE_UNKNOWN;
}

bool readFile(const std::string& fileName, std::vector<unsigned char>& bytes) {
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    if (!in) {
        ZV_LOG(LOG_ERROR, "Cannot open file: %s", fileName.c_str());
        return false;
    }
    // The file was opened at its end, so the read position is its size; a failed tellg gives -1,
    // which the next test catches before the cast could make it huge.
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxImageFileBytes) {
        ZV_LOG(LOG_ERROR, "Image file too large: %s", fileName.c_str());
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        ZV_LOG(LOG_ERROR, "Cannot read file: %s", fileName.c_str());
        return false;
    }
    return true;
}

// Refuses what no texture should be before any decoder runs.
bool acceptHeader(const ImageHeader& header, const std::string& fileName) {
    if (header.type == ImageType::Unknown) {
        ZV_LOG(LOG_ERROR, "Not an image of a known kind: %s", fileName.c_str());
        return false;
    }
    if (!isSaneImageSize(header.width, header.height)) {
        ZV_LOG(LOG_ERROR, "Image size %ux%u refused: %s", header.width, header.height,
               fileName.c_str());
        return false;
    }
    return true;
}

}  // namespace

// The call has to be made here: by the time the base destructor runs, this class's override can no
// longer be reached.
CTextureDevIL::~CTextureDevIL() {
    releaseImage();
}

// False when no image is held, which the accessors turn into a null pointer or 0.
bool CTextureDevIL::bindImage() const {
    if (image == 0) return false;
    ilBindImage(image);
    return true;
}

unsigned char* CTextureDevIL::getPixels() {
    return bindImage() ? ilGetData() : nullptr;
}

bool CTextureDevIL::loadImage(const std::string& fileName) {
    // Drops the image of an earlier load, whose number decode would otherwise overwrite and leak;
    // a load that fails early then leaves no old image behind either.
    releaseImage();
    std::string path = filenames::toNativeSeparators(fileName);
    if (const auto* embedded = EmbeddedImages::instance().find(path))
        return decode(*embedded, path);
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes)) return false;
    return decode(bytes, path);
}

bool CTextureDevIL::decode(const std::vector<unsigned char>& bytes, const std::string& fileName) {
    ImageHeader header = identifyImage(bytes.data(), bytes.size(), fileName);
    if (!acceptHeader(header, fileName)) return false;
    ilGenImages(1, &image);
    ilBindImage(image);
    // The origin setting takes effect only while enabled and is applied as the image loads, so
    // both calls come before ilLoadL. Rows then start at the bottom, as OpenGL expects them.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    if (!ilLoadL(decoderFor(header.type), bytes.data(), static_cast<ILuint>(bytes.size()))) {
        ZV_LOG(LOG_ERROR, "Cannot decode %s image: %s", imageTypeName(header.type),
               fileName.c_str());
        releaseImage();
        return false;
    }
    // The decoder's own idea of the size counts, not only the header's.
    if (!isSaneImageSize(ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT),
                         ilGetInteger(IL_IMAGE_DEPTH))) {
        ZV_LOG(LOG_ERROR, "Decoded image size refused: %s", fileName.c_str());
        releaseImage();
        return false;
    }
    return true;
}

void CTextureDevIL::releaseImage() {
    if (image == 0) return;
    ilDeleteImages(1, &image);
    image = 0;
}

int CTextureDevIL::getImageWidth() {
    return bindImage() ? ilGetInteger(IL_IMAGE_WIDTH) : 0;
}

int CTextureDevIL::getImageHeight() {
    return bindImage() ? ilGetInteger(IL_IMAGE_HEIGHT) : 0;
}

int CTextureDevIL::getImageDepth() {
    return bindImage() ? 1 : 0;
}

int CTextureDevIL::convertImage() {
    if (bindImage()) ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
    return kFormatRgba;
}

}  // namespace zelvanor::materials
