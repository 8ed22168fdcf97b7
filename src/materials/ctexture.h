#pragma once

#include <ostream>
#include <string>

#include "materials/texturesection.h"

namespace zelvanor {
class TextReader;

namespace materials {

// An image turned into an OpenGL texture. Subclasses give access to the image through an image
// library; this class holds the OpenGL name and sampling parameters and performs the upload.
class CTexture {
public:
    CTexture() = default;
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;
    // Deletes the OpenGL texture (the context that created it should be current).
    virtual ~CTexture();

    virtual unsigned char* getPixels() = 0;
    virtual bool loadImage(const std::string& fileName) = 0;
    virtual void releaseImage() = 0;
    virtual void prepareImage() = 0;
    virtual int getImageWidth() = 0;
    virtual int getImageHeight() = 0;
    virtual int getImageDepth() = 0;
    // Converts the image to RGBA bytes and returns the OpenGL format of the result.
    virtual int convertImage() = 0;

    // Loads the file and uploads it: an image one texel high or wide becomes a 1D texture, a
    // deeper one a 3D texture, any other a mipmapped 2D texture. On failure, or with no current
    // context, glName stays 0. The texture is left bound.
    void load(const std::string& fileName);

    void bind() const;
    void unbind() const;

    void setLabel(const std::string& text) { label = text; }
    const std::string& getLabel() const { return label; }
    // The file the texture was loaded from; empty before load.
    const std::string& getFileName() const { return fileName; }
    // Names the file of a texture that is not loaded, so that writers keep the name.
    void setFileName(const std::string& name) { fileName = name; }
    unsigned getGlName() const { return glName; }
    int getTarget() const { return target; }
    int getFormat() const { return format; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getDepth() const { return depth; }

    // Values used by the next load; changing them does not touch an uploaded texture.
    TextureParameters& getParameters() { return parameters; }
    const TextureParameters& getParameters() const { return parameters; }

    void writeSection(std::ostream& out) const;
    // Stores the section's values only; false when the input ended before "END TEXTURE".
    bool readSection(TextReader& reader);

private:
    void createGlTexture();
    void upload(const unsigned char* pixels);

    int target = kTarget2D;
    int format = 0;
    TextureParameters parameters;
    std::string fileName;
    std::string label;
    unsigned glName = 0;
    int width = 0;
    int depth = 0;
    int height = 0;
};

}  // namespace materials
}  // namespace zelvanor
