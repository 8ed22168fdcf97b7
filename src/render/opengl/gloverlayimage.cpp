/*
 * Draws pictures and flat-coloured triangles over the window, with positions in window pixels.
 * Both drawing paths put their geometry between beginPixelDrawing and endPixelDrawing, and carry
 * the culling state from the first to the second. An image owns one texture, which the first
 * setPixels creates and the destructor deletes, so uploading, drawing and destroying an uploaded
 * image need the GL context current. Until pixels are set, draw does nothing.
 */
#include <GL/glew.h>

#include "render/opengl/gloverlay.h"
#include "render/overlayimage.h"

namespace zelvanor {
namespace render {
namespace {

// The state the scene's passes may have left: pixel projection, no depth, no lighting, no
// shader, blending on. The overlay's own drawing leaves lighting and depth on, as this does.
// Returns whether face culling was on, for endPixelDrawing: a marker turned any way must show.
bool beginPixelDrawing(int windowWidth, int windowHeight) {
    const bool culling = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    glDisable(GL_CULL_FACE);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    // Both matrices are replaced, not pushed, so whatever draws next in the scene has to load its
    // own. The identity comes first because multPixelProjection multiplies into the current
    // matrix.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    multPixelProjection(windowWidth, windowHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    enableOverlayBlending();
    return culling;
}

// Culling alone goes back to its earlier state. Depth test and lighting end up on whatever they
// were before, while the shader program, fog and matrices stay as beginPixelDrawing left them.
void endPixelDrawing(bool culling) {
    if (culling) glEnable(GL_CULL_FACE);
    disableOverlayBlending();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

class GLOverlayImage : public OverlayImage {
public:
    ~GLOverlayImage() override {
        if (name) glDeleteTextures(1, &name);
    }

    void setPixels(const std::vector<unsigned char>& rgba, int newWidth, int newHeight) override {
        width = newWidth;
        height = newHeight;
        // The name is made once, so a later call replaces the picture, at any new size, in the
        // same texture.
        if (!name) glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // No mipmaps are uploaded, and GL's default minifying filter would need them to sample the
        // texture at all.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // GL reads four bytes per pixel with no row padding, so a 3 by 2 picture needs 24 bytes in
        // rgba.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    void draw(const OverlayRect& where, int windowWidth, int windowHeight) override {
        if (!name || width <= 0 || height <= 0) return;
        const bool culling = beginPixelDrawing(windowWidth, windowHeight);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Rows run from the top here, so t = 0 is the picture's top edge.
        const float right = where.x + where.width, bottom = where.y + where.height;
        // A rectangle at (10, 20) sized 100 by 50 gives corners from (10, 20) to (110, 70), listed
        // around the edge so that the quad does not cross itself.
        drawOverlayQuad(OverlayQuad{{{where.x, where.y, 0.0f, 0.0f},
                                     {where.x, bottom, 0.0f, 1.0f},
                                     {right, bottom, 1.0f, 1.0f},
                                     {right, where.y, 1.0f, 0.0f}}});
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        endPixelDrawing(culling);
    }

    int getWidth() const override { return width; }
    int getHeight() const override { return height; }

private:
    GLuint name = 0;
    int width = 0;
    int height = 0;
};

}  // namespace

std::unique_ptr<OverlayImage> createOverlayImage() {
    return std::make_unique<GLOverlayImage>();
}

void drawOverlayTriangles(const std::vector<float>& points, const float rgba[4], int windowWidth,
                          int windowHeight) {
    const bool culling = beginPixelDrawing(windowWidth, windowHeight);
    // With texturing on, a bound texture would mix into the flat colour.
    glDisable(GL_TEXTURE_2D);
    glColor4f(rgba[0], rgba[1], rgba[2], rgba[3]);
    glBegin(GL_TRIANGLES);
    // Points are x, y pairs, three pairs to a triangle. The bound drops an odd last number, and an
    // empty list draws nothing.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) glVertex2f(points[i], points[i + 1]);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    endPixelDrawing(culling);
}

}  // namespace render
}  // namespace zelvanor
