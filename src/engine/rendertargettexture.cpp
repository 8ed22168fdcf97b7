#include "engine/rendertargettexture.h"

namespace zelvanor {

namespace {

constexpr int kNearest = 9728;  // GL_NEAREST

}  // namespace

RenderTargetTexture::RenderTargetTexture() {
    materials::TextureParameters& parameters = getParameters();
    parameters.minFilter = kNearest;
    parameters.magFilter = kNearest;
}

bool RenderTargetTexture::matches(int wantedSize, int wantedFormat) const {
    return getGlName() != 0 && size == wantedSize && format == wantedFormat;
}

bool RenderTargetTexture::loadImage(const std::string&) {
    // Four bytes a texel cover every colour format at the upload's row alignment of 4.
    blank.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    return true;
}

void RenderTargetTexture::releaseImage() {
    std::vector<unsigned char>().swap(blank);
}

}  // namespace zelvanor
