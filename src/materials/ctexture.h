#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "materials/texturesection.h"

namespace zelvanor {
class TextReader;

namespace materials {

// An image turned into an OpenGL texture. Subclasses give access to the image through an image
// library; this class holds the OpenGL name and sampling parameters and performs the upload.
// Loading only decodes: the pixels wait for the first bind, so that reading materials and scene
// files needs no OpenGL context.
class CTexture {
public:
    CTexture() = default;
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;
    // Has the material device delete the OpenGL texture, if it was ever bound (the context that
    // created it should then be current).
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

    // Reads the file and keeps its RGBA pixels and the sampling parameters of this moment for the
    // first bind: an image one texel high or wide becomes a 1D texture, a deeper one a 3D
    // texture, any other a mipmapped 2D texture. No OpenGL call. On failure nothing is kept and
    // the texture stays unloaded (its decoder has logged why).
    void load(const std::string& fileName);
    // Makes the OpenGL texture from the kept pixels and frees them; nothing when none are kept.
    // The texture is left bound.
    void upload() const;

    // The first bind uploads.
    void bind() const;
    void unbind() const;

    void setLabel(const std::string& text) { label = text; }
    const std::string& getLabel() const { return label; }
    // The file the texture was loaded from; empty before load.
    const std::string& getFileName() const { return fileName; }
    // Names the file of a texture that is not loaded, so that writers keep the name.
    void setFileName(const std::string& name) { fileName = name; }
    // Whether the last load read an image; an unloaded texture binds nothing.
    bool isLoaded() const { return loaded; }
    // 0 until the first bind.
    unsigned getGlName() const { return glName; }
    // Bytes of pixels waiting for the first bind.
    std::size_t getHeldBytes() const { return pixels.size(); }
    // The texture manager's name for the texture; 0 for a texture it does not own.
    unsigned getId() const { return id; }
    void setId(unsigned value) { id = value; }
    int getTarget() const { return target; }
    int getFormat() const { return format; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getDepth() const { return depth; }

    // Values taken by the next load; changing them does not touch a loaded texture.
    TextureParameters& getParameters() { return parameters; }
    const TextureParameters& getParameters() const { return parameters; }

    void writeSection(std::ostream& out) const;
    // Stores the section's values only; false when the input ended before "END TEXTURE".
    bool readSection(TextReader& reader);

private:
    void keepPixels();
    void createGlTexture() const;

    int target = kTarget2D;
    int format = 0;
    TextureParameters parameters;
    TextureParameters loadedParameters;
    std::string fileName;
    std::string label;
    unsigned id = 0;
    bool loaded = false;
    // Upload is a detail of the first bind, which callers holding a const texture may make.
    mutable unsigned glName = 0;
    mutable std::vector<unsigned char> pixels;
    int width = 0;
    int depth = 0;
    int height = 0;
};

}  // namespace materials
}  // namespace zelvanor
