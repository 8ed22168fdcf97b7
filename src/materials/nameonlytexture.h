#pragma once

#include "materials/ctexture.h"

namespace zelvanor::materials {

// A texture that is only its file name and holds no image: writing a scene file needs the names
// alone, and so do tests that follow what the devices are asked.
class NameOnlyTexture : public CTexture {
public:
    unsigned char* getPixels() override { return nullptr; }
    bool loadImage(const std::string&) override { return false; }
    void releaseImage() override {}
    void prepareImage() override {}
    int getImageWidth() override { return 0; }
    int getImageHeight() override { return 0; }
    int getImageDepth() override { return 0; }
    int convertImage() override { return 0; }
};

}  // namespace zelvanor::materials
