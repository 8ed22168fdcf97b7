/*
 * Draws a render pass, either into its own texture targets or into the window. render() first
 * builds the targets if targetsWanted is set, then binds the framebuffer, clears, draws the model
 * and binds the screen framebuffer again. The build goes through makeTargets(), targetSizeUsable()
 * and createFramebuffer(), and a pass left without objects draws to the window. As building
 * happens inside render(), the OpenGL context must be current there.
 */
#include <GL/glew.h>

#include "engine/logger.h"
#include "engine/renderpass.h"
#include "render/opengl/glmultisample.h"
#include "scene/ceditormodel.h"

namespace zelvanor {

namespace {

// Larger targets are refused: their blank images alone would take hundreds of megabytes.
constexpr int kMaxTargetSize = 8192;

class GLFramebufferObjects : public render::FramebufferObjects {
public:
    // Deleting needs the context the names were made in, so the pass must let go of this object
    // before the context goes. The target textures are not deleted here.
    ~GLFramebufferObjects() override {
        if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
        if (depthBuffer != 0) glDeleteRenderbuffers(1, &depthBuffer);
    }
};

int glLimit(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

void RenderPass::render() {
    if (targetsWanted) makeTargets();
    // useTargets may be set while objects is null, after a size was refused or a build failed.
    const bool offscreen = useTargets && objects;
    if (offscreen) glBindFramebuffer(GL_FRAMEBUFFER, objects->framebuffer);
    GLbitfield bits = 0;
    if (clearColour) bits |= GL_COLOR_BUFFER_BIT;
    if (clearDepth) bits |= GL_DEPTH_BUFFER_BIT;
    // Clears whichever framebuffer is bound, so the binding has to come first.
    if (bits != 0) glClear(bits);
    if (model) model->draw();
    if (offscreen) glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
}

// The target textures themselves are kept: materials may point at them, and a later setup
// gives them new storage in place.
void RenderPass::makeTargets() {
    // Reset before the attempt, so a failed build is not tried again on the next render().
    targetsWanted = false;
    releaseFramebuffer();
    if (targetCount == 0) return;
    if (glGenFramebuffers == nullptr) {
        ZV_LOG(LOG_ERROR, "No framebuffer objects: the pass draws to the window");
        return;
    }
    if (!targetSizeUsable()) {
        ZV_LOG(LOG_WARN, "Render target size %d unusable: the pass draws to the window",
               targetSize);
        return;
    }
    createFramebuffer();
}

bool RenderPass::targetSizeUsable() const {
    // A one-texel target would become a 1D texture.
    return targetSize >= 2 && targetSize <= kMaxTargetSize &&
           targetSize <= glLimit(GL_MAX_TEXTURE_SIZE) &&
           targetSize <= glLimit(GL_MAX_RENDERBUFFER_SIZE);
}

void RenderPass::createFramebuffer() {
    objects = std::make_unique<GLFramebufferObjects>();
    glGenFramebuffers(1, &objects->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, objects->framebuffer);
    GLenum drawBuffers[kMaxTargets];
    for (int i = 0; i < targetCount; ++i) {
        RenderTargetTexture& target = *targets[static_cast<std::size_t>(i)];
        // Storage that already fits is kept. allocate() can give the target a new texture name, so
        // getGlName() is read only after it.
        if (!target.matches(targetSize, targetFormat)) target.allocate(targetSize, targetFormat);
        drawBuffers[i] = static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i);
        glFramebufferTexture2D(GL_FRAMEBUFFER, drawBuffers[i], GL_TEXTURE_2D, target.getGlName(),
                               0);
    }
    // With three targets the list holds attachments 0, 1 and 2, so fragment output i lands in
    // target i.
    glDrawBuffers(targetCount, drawBuffers);

    glGenRenderbuffers(1, &objects->depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, objects->depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, targetSize, targetSize);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              objects->depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The screen is bound again before the check's result is acted on, so a failed framebuffer is
    // no longer bound when it is released.
    glBindFramebuffer(GL_FRAMEBUFFER, render::screenFramebuffer());
    if (!complete) {
        ZV_LOG(LOG_WARN, "Incomplete framebuffer: the pass draws to the window");
        releaseFramebuffer();
    }
}

}  // namespace zelvanor
