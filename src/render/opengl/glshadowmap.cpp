/*
 * Draws the sun's depth cascades into one wide depth texture and then offers that texture for
 * comparison lookups. A pass runs from begin, which saves the framebuffer, viewport and colour
 * mask, through selectCascade for each map to be redrawn, to end, which puts the saved state back.
 * Squares that are not selected keep their depths from earlier passes. Draws that read the maps go
 * between bindForLookup and unbindForLookup.
 */
#include "render/opengl/glshadowmap.h"

#include "engine/logger.h"
#include "render/shadowcascades.h"

namespace zelvanor {
namespace render {
namespace {

// Cascade i owns the columns from i * kMapSize up to, but not including, (i + 1) * kMapSize.
constexpr int kWidth = ShadowCascades::kMapSize * ShadowCascades::kCount;
constexpr int kHeight = ShadowCascades::kMapSize;
// Slope-scaled and constant depth offset of the casters: lit surfaces stay clear of their own
// depth (no acne) while shadows still start where the caster meets the ground.
constexpr GLfloat kSlopeOffset = 2.0f;
constexpr GLfloat kConstantOffset = 4.0f;

}  // namespace

// Names are only made while drawing, and the renderer's owners make its context current before
// they let it go.
ShadowMap::~ShadowMap() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0) glDeleteTextures(1, &texture);
}

// Relies on begin having saved the framebuffer binding, which is put back here. After a failure
// the names stay for the destructor, and begin's unavailable flag prevents another try.
bool ShadowMap::create() {
    if (!GLEW_VERSION_3_0 && !GLEW_ARB_framebuffer_object) return false;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kWidth, kHeight, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison blends four texels: softer, steadier edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now returns the share of texels whose stored depth is not nearer than the
    // reference: 1 is lit, 0 is shadowed. The shader's sampler2DShadow needs this mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, and a draw or read buffer naming one can make the framebuffer
    // incomplete. Both settings belong to the bound framebuffer, so once is enough.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The new texture's contents are undefined, so no cascade may count as drawn.
    drawn.forget();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    return complete;
}

bool ShadowMap::begin() {
    if (unavailable) return false;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    glGetBooleanv(GL_COLOR_WRITEMASK, previousColourMask);
    if (framebuffer == 0 && !create()) {
        unavailable = true;
        ZV_LOG(LOG_WARN, "No depth texture framebuffer: the view is drawn without sun shadows");
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    // glClear obeys the depth mask: were it off, selectCascade would clear nothing.
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPolygonOffset(kSlopeOffset, kConstantOffset);
    glEnable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void ShadowMap::selectCascade(int cascade) {
    const int left = cascade * ShadowCascades::kMapSize;
    glViewport(left, 0, ShadowCascades::kMapSize, ShadowCascades::kMapSize);
    // The other cascades keep what they hold.
    glScissor(left, 0, ShadowCascades::kMapSize, ShadowCascades::kMapSize);
    // glClear ignores the viewport; only the scissor confines it to this square.
    glEnable(GL_SCISSOR_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Call it only after begin returned true; otherwise the saved values may come from an earlier
// pass.
void ShadowMap::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(previousColourMask[0], previousColourMask[1], previousColourMask[2],
                previousColourMask[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
}

void ShadowMap::bindForLookup() {
    glActiveTexture(GL_TEXTURE0 + kUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unit 0 is made active again so that later texture binds do not land on kUnit.
    glActiveTexture(GL_TEXTURE0);
}

void ShadowMap::unbindForLookup() {
    glActiveTexture(GL_TEXTURE0 + kUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace render
}  // namespace zelvanor
