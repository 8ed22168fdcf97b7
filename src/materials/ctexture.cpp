/*
 * Decodes images and holds the result until something binds the texture: load runs the subclass's
 * image hooks in a fixed order and ends with RGBA bytes in memory, the decoder's image released.
 * The section methods pass only the sampling parameters to and from text.
 */
#include "materials/ctexture.h"

#include "engine/textreader.h"
#include "materials/materialdevice.h"

namespace zelvanor::materials {

CTexture::~CTexture() {
    if (glName != 0) materialDevice().deleteTexture(glName);
}

void CTexture::load(const std::string& name) {
    fileName = name;
    label = name;
    loaded = false;
    // Swapping with an empty vector gives the old memory back at once, which clear() would not.
    std::vector<unsigned char>().swap(pixels);
    if (!loadImage(name)) return;
    height = getImageHeight();
    width = getImageWidth();
    depth = getImageDepth();
    if (depth != 1)
        target = kTarget3D;
    else if (height == 1 || width == 1)
        target = kTarget1D;
    else
        target = kTarget2D;
    format = convertImage();
    // Must run before releaseImage, since it copies from the decoder's own buffer.
    keepPixels();
    prepareImage();
    releaseImage();
}

// After convertImage every texel takes four bytes.
void CTexture::keepPixels() {
    const unsigned char* image = getPixels();
    if (!image) return;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(depth) * 4;
    pixels.assign(image, image + bytes);
    loadedParameters = parameters;
    loaded = true;
}

void CTexture::writeSection(std::ostream& out) const {
    writeTextureSection(out, parameters, target);
}

bool CTexture::readSection(TextReader& reader) {
    return readTextureSection(reader, parameters);
}

}  // namespace zelvanor::materials
