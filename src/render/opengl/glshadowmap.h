#pragma once

#include <GL/glew.h>

#include "render/shadowcascadesdrawn.h"

namespace zelvanor {
namespace render {

// The sun's depth maps, one per cascade side by side in one depth texture, and the framebuffer
// they are drawn through. Looked up with depth comparison on kUnit.
class ShadowMap {
public:
    // Clear of unit 0 (materials) and unit 1 (caustics).
    static constexpr int kUnit = 3;

    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // Makes it the drawing target, offset against acne and no colour. False when the driver
    // offers no depth texture framebuffer: draw without shadows then.
    bool begin();
    // Clears the cascade's part and draws the next casters into it.
    void selectCascade(int cascade);
    // Back to the framebuffer and viewport that were current at begin.
    void end();
    void bindForLookup();
    void unbindForLookup();
    // What the cascades' parts hold; nothing until the first begin.
    ShadowCascadesDrawn& contents() { return drawn; }

private:
    bool create();

    GLuint texture = 0;
    GLuint framebuffer = 0;
    bool unavailable = false;
    ShadowCascadesDrawn drawn;
    GLint previousFramebuffer = 0;
    GLint previousViewport[4] = {};
    GLboolean previousColourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
};

}  // namespace render
}  // namespace zelvanor
