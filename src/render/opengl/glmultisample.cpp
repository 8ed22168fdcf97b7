/*
 * Draws a frame into multisampled buffers and resolves it onto the window. A frame calls begin,
 * draws, then calls resolve; in between, screenFramebuffer names the multisampled target. The
 * buffers are kept from frame to frame and remade only when the size changes.
 */
#include "render/opengl/glmultisample.h"

#include <algorithm>

#include "engine/logger.h"
#include "render/opengl/glsoftwaredriver.h"

namespace zelvanor {
namespace render {
namespace {

// One value shared by all instances, so passes can find the current target without knowing which
// object owns it.
GLuint& screen() {
    static GLuint id = 0;
    return id;
}

}  // namespace

GLuint screenFramebuffer() {
    return screen();
}

bool MultisampleFramebuffer::begin(int newWidth, int newHeight) {
    // Settled on the first begin; samples is then no longer negative, so the driver is asked and
    // the choice logged only once.
    if (samples < 0) {
        // A software rasteriser draws every sample: four would triple the frame time of a walk.
        samples = isSoftwareRasteriser() ? 0 : kDefaultSamples;
        ZV_LOG(LOG_INFO, "Edges smoothed with %d samples per pixel", samples);
    }
    // A window without area falls back for this frame only, while a failed allocation sets
    // unavailable and is not tried again.
    if (samples < 2 || unavailable || newWidth <= 0 || newHeight <= 0) return false;
    if ((newWidth != width || newHeight != height) && !allocate(newWidth, newHeight)) {
        release();
        unavailable = true;
        ZV_LOG(LOG_WARN, "No multisampled framebuffer: edges are drawn without smoothing");
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    screen() = framebuffer;
    return true;
}

void MultisampleFramebuffer::resolve() {
    // Does nothing unless begin made this framebuffer the screen, so it may be called after a
    // begin that returned false.
    if (framebuffer == 0 || screen() != framebuffer) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination have equal sizes, as a multisample resolve requires. Only colour is
    // copied; the window's depth is left as it was.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    screen() = 0;
}

void MultisampleFramebuffer::release() {
    // The shared name must not outlive the framebuffer it refers to.
    if (screen() == framebuffer) screen() = 0;
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    for (GLuint* buffer : {&colour, &depth})
        if (*buffer != 0) glDeleteRenderbuffers(1, buffer);
    framebuffer = colour = depth = 0;
    width = height = 0;
}

bool MultisampleFramebuffer::allocate(int newWidth, int newHeight) {
    release();
    if (!GLEW_VERSION_3_0 && !GLEW_ARB_framebuffer_object) return false;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (most < 2) return false;
    // Set before the attach calls, which size their storage from these fields.
    width = newWidth;
    height = newHeight;
    // A request for 4 samples where the driver allows 2 gets 2. Colour and depth must share this
    // count for the framebuffer to be complete.
    const int used = std::min(samples, static_cast<int>(most));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    colour = attach(GL_RGBA8, GL_COLOR_ATTACHMENT0, used);
    depth = attach(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT, used);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Attaches to whichever framebuffer is bound, so allocate binds its own first.
GLuint MultisampleFramebuffer::attach(GLenum format, GLenum attachment, int used) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, used, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return buffer;
}

}  // namespace render
}  // namespace zelvanor
