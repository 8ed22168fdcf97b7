// The OpenGL texture of an image: creation, upload, binding.
#include <GL/glew.h>
#include <GL/glu.h>

#include "materials/ctexture.h"

namespace zelvanor::materials {

static_assert(kTarget1D == GL_TEXTURE_1D && kTarget2D == GL_TEXTURE_2D &&
                  kTarget3D == GL_TEXTURE_3D && kFormatRgba == GL_RGBA,
              "stored texture targets and formats are OpenGL's");

void CTexture::createGlTexture() const {
    GLuint name = 0;
    glGenTextures(1, &name);
    glName = name;
    glBindTexture(target, glName);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, loadedParameters.wrapS);
    if (target != GL_TEXTURE_1D) glTexParameteri(target, GL_TEXTURE_WRAP_T, loadedParameters.wrapT);
    if (target == GL_TEXTURE_3D) glTexParameteri(target, GL_TEXTURE_WRAP_R, loadedParameters.wrapR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, loadedParameters.magFilter);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, loadedParameters.minFilter);
    // Only 2D textures get mipmaps; without this a mipmap filter would leave the others
    // incomplete, and OpenGL would draw as if no texture were bound.
    if (target != GL_TEXTURE_2D) glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, 0);
}

// A one-texel-wide image is uploaded along its height, so that no texel is lost.
void CTexture::upload() const {
    if (pixels.empty()) return;
    createGlTexture();
    const unsigned char* data = pixels.data();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (target == GL_TEXTURE_1D) {
        glTexImage1D(target, 0, format, width * height, 0, format, GL_UNSIGNED_BYTE, data);
    } else if (target == GL_TEXTURE_2D) {
        gluBuild2DMipmaps(target, format, width, height, format, GL_UNSIGNED_BYTE, data);
    } else {
        glTexImage3D(target, 0, format, width, height, depth, 0, format, GL_UNSIGNED_BYTE, data);
    }
    std::vector<unsigned char>().swap(pixels);
}

void CTexture::bind() const {
    upload();
    if (glName == 0) return;
    glBindTexture(target, glName);
    glEnable(target);
}

void CTexture::unbind() const {
    if (glName == 0) return;
    glBindTexture(target, 0);
    glDisable(target);
}

}  // namespace zelvanor::materials
