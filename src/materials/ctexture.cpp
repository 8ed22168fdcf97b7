#include "materials/ctexture.h"

#include "engine/textreader.h"

namespace zelvanor::materials {

void CTexture::load(const std::string& name) {
    fileName = name;
    label = name;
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
    upload(getPixels());
    prepareImage();
    releaseImage();
}

void CTexture::writeSection(std::ostream& out) const {
    writeTextureSection(out, parameters, target);
}

bool CTexture::readSection(TextReader& reader) {
    return readTextureSection(reader, parameters);
}

}  // namespace zelvanor::materials
