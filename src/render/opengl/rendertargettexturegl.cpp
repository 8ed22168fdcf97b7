// The OpenGL storage of a render pass's colour targets.
#include <GL/glew.h>

#include "engine/rendertargettexture.h"

namespace zelvanor {

void RenderTargetTexture::allocate(int newSize, int newFormat) {
    size = newSize;
    format = newFormat;
    std::string label = getLabel();
    GLuint old = getGlName();
    if (old != 0) glDeleteTextures(1, &old);
    // An empty file name keeps the texture out of the texture manager's file namespace: it is
    // written to material files by its label.
    load("");
    setLabel(label);
    upload();
    giveExactStorage();
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The upload built mipmaps, rounded to powers of two; a render target needs its exact size and
// one level, or the framebuffer would be incomplete or sampled from stale levels.
void RenderTargetTexture::giveExactStorage() {
    glTexImage2D(GL_TEXTURE_2D, 0, format, size, size, 0, static_cast<GLenum>(format),
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

}  // namespace zelvanor
