#pragma once

#include <string>
#include <vector>

#include "materials/ctexture.h"

namespace zelvanor {

// A colour target of a render pass: a texture with a blank image of the target's size, so that
// materials can name it through its label and bind it like any other texture. The object lives
// as long as its pass, which lets materials keep pointing at it while its OpenGL texture is
// replaced.
class RenderTargetTexture : public materials::CTexture {
public:
    RenderTargetTexture();

    // Replaces the OpenGL texture by a blank size x size one of that format, sampled nearest
    // without mipmaps; the label is kept. The texture is left unbound.
    void allocate(int size, int format);
    // Whether the texture already is size x size in that format.
    bool matches(int size, int format) const;

    unsigned char* getPixels() override { return blank.data(); }
    bool loadImage(const std::string& fileName) override;
    void releaseImage() override;
    void prepareImage() override {}
    int getImageWidth() override { return size; }
    int getImageHeight() override { return size; }
    int getImageDepth() override { return 1; }
    int convertImage() override { return format; }

private:
    void giveExactStorage();

    std::vector<unsigned char> blank;
    int size = 0;
    int format = 0;
};

}  // namespace zelvanor
