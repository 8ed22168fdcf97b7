#include "render/opengl/gloverlay.h"

#include <GL/glew.h>

namespace zelvanor {
namespace render {

void multPixelProjection(int width, int height) {
    glOrtho(0.0, width, height, 0.0, 1.0, -1.0);
    glTranslatef(0.0f, 0.0f, -1.0f);
}

void enableOverlayBlending() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void disableOverlayBlending() {
    glDisable(GL_BLEND);
}

void drawOverlayQuad(const OverlayQuad& quad) {
    // Whatever colour the last pass left (a magenta box outline, a pick colour) would tint the
    // images.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (const OverlayCorner& corner : quad.corners) {
        glTexCoord2f(corner.s, corner.t);
        glVertex2f(corner.x, corner.y);
    }
    glEnd();
}

}  // namespace render
}  // namespace zelvanor
