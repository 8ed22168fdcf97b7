#pragma once

#include <string>
#include <vector>

#include "materials/ctexture.h"

namespace zelvanor::materials {

// A texture whose image is read with DevIL (ilInit must have run). The file is read here and
// handed to the one decoder that matches its own first bytes; files of no known image kind, or
// declaring absurd sizes, are refused with an ERROR line before any decoder sees them.
class CTextureDevIL : public CTexture {
public:
    CTextureDevIL() = default;
    ~CTextureDevIL() override;

    unsigned char* getPixels() override;
    bool loadImage(const std::string& fileName) override;
    void releaseImage() override;
    void prepareImage() override {}
    int getImageWidth() override;
    int getImageHeight() override;
    int getImageDepth() override;
    int convertImage() override;

private:
    bool decode(const std::vector<unsigned char>& bytes, const std::string& fileName);
    bool bindImage() const;

    unsigned image = 0;
};

}  // namespace zelvanor::materials
