/*
 * Passes the renderer interface on to OpenGL's fixed-function calls and keeps the little state
 * that later steps read: the fog in use for the shadow programs, the view for choosing detail
 * levels, and the draws since the last flush. setCamera leaves modelview as the current matrix
 * mode, which the queue's drawing relies on. Queued and immediate draws both end in drawElements,
 * which counts them and flushes when due.
 */
#include "render/opengl/glrenderer.h"

#include <GL/glew.h>

#include "math/itransform.h"
#include "render/framestats.h"
#include "render/haze.h"
#include "render/opengl/glsoftwaredriver.h"
#include "scene/camera.h"
#include "scene/viewport.h"

namespace zelvanor {
namespace render {
namespace {

// Indexed by the mode constants from kProjection to kTexture, so the entries must stay in their
// order.
const GLenum kMatrixModes[] = {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE};

}  // namespace

GLRenderer::GLRenderer() = default;
GLRenderer::~GLRenderer() = default;

// The program is held, not owned. While one is set, draws send it the material id and
// beginShadowLookup refuses to start.
void GLRenderer::setShaderProgram(materials::ShaderProgram* program) {
    shaderProgram = program;
}

void GLRenderer::sortMaterialGroups(IRenderable*) {}

// Flags combine, and none set clears nothing. glClear obeys the colour mask, so channels shut by
// setColorMask keep their contents.
void GLRenderer::clear(int flags) {
    GLbitfield mask = 0;
    if (flags & kClearColor) mask |= GL_COLOR_BUFFER_BIT;
    if (flags & kClearDepth) mask |= GL_DEPTH_BUFFER_BIT;
    glClear(mask);
}

void GLRenderer::doNothing(int) {}

// Both camera matrices are multiplied onto what is there, so projection and modelview need the
// identity loaded first, or successive cameras pile up. A camera without a viewport gets a default
// one.
void GLRenderer::setCamera(scene::Camera* camera) {
    glMatrixMode(GL_PROJECTION);
    Viewport viewport;
    if (camera->getViewport()) viewport = *camera->getViewport();
    glViewport(
        static_cast<GLint>(viewport.getOrigin().x), static_cast<GLint>(viewport.getOrigin().y),
        static_cast<GLsizei>(viewport.getSize().x), static_cast<GLsizei>(viewport.getSize().y));
    const math::Vec4& background = viewport.getBackground();
    glClearColor(background.x, background.y, background.z, background.w);
    multMatrix(camera->getProjectionTransform());
    glMatrixMode(GL_MODELVIEW);
    multMatrix(camera->getViewTransform());
    // indicesFor reads this while objects are queued, so a camera set afterwards does not change
    // the levels already chosen.
    detailView = DetailView(camera->getPosition(), camera->getFov(), viewport.getSize().y);
}

bool GLRenderer::makeDetailLevels(std::size_t triangles) {
    return scene ? detailMaker.makeSome(*scene, triangles) : true;
}

void GLRenderer::loadIdentity() {
    glLoadIdentity();
}

void GLRenderer::setMatrixMode(int mode) {
    if (mode >= kProjection && mode <= kTexture) glMatrixMode(kMatrixModes[mode]);
}

void GLRenderer::multMatrix(math::ITransform* transform) {
    glMultMatrixf(transform->getMatrix()->data());
    // A placement that scales shortens or stretches the normals with it, and fixed-function
    // lighting would draw a scaled object darker or brighter than the same object unscaled.
    glEnable(GL_NORMALIZE);
}

void GLRenderer::pushMatrix() {
    glPushMatrix();
}

void GLRenderer::popMatrix() {
    glPopMatrix();
}

void GLRenderer::translate(const math::Vec3& offset) {
    glTranslatef(offset.x, offset.y, offset.z);
}

void GLRenderer::scale(const math::Vec3& factors) {
    glScalef(factors.x, factors.y, factors.z);
}

// The product is built on the current stack and read back as the modelview matrix, so modelview
// must be the current mode. The returned buffer belongs to the renderer and is overwritten by the
// next call.
const float* GLRenderer::getProjectionModelviewMatrix() {
    float projection[16];
    float modelview[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glPushMatrix();
    glLoadMatrixf(projection);
    glMultMatrixf(modelview);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBuffer);
    glPopMatrix();
    return matrixBuffer;
}

void GLRenderer::drawElements(int count, const IndexList& indices) {
    FrameStats& stats = frameStats();
    ++stats.drawCalls;
    stats.triangles += static_cast<std::uint64_t>(count / 3);
    // With an empty index list the indices come from the bound index buffer, and null is the
    // offset 0 into it.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   indices.empty() ? nullptr : indices.data());
    flushNowAndThen();
}

// A software driver rasterises only what has been flushed: flushed now and then, its threads
// rasterise the draws so far while this one sets up the next, instead of all at the next wait.
void GLRenderer::flushNowAndThen() {
    if (drawsPerFlush < 0) drawsPerFlush = isSoftwareRasteriser() ? kDrawsPerFlush : 0;
    // At 8 draws per flush, seven calls return here and the eighth flushes and restarts the count.
    if (drawsPerFlush == 0 || ++drawsSinceFlush < drawsPerFlush) return;
    glFlush();
    drawsSinceFlush = 0;
}

void GLRenderer::setCullFace(int face) {
    glCullFace(face == 0 ? GL_FRONT : GL_BACK);
}

void GLRenderer::setColorInt(int r, int g, int b, int a) {
    glColor4i(r, g, b, a);
}

void GLRenderer::setColor(float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
}

void GLRenderer::enableFog() {
    const GLfloat colour[] = {0.3f, 0.48f, 0.57f, 1.0f};
    glFogfv(GL_FOG_COLOR, colour);
    glFogi(GL_FOG_MODE, GL_EXP);
    // Exponential fog keeps exp(-0.045 * distance) of a surface's own colour: about 41% at 20
    // units.
    glFogf(GL_FOG_DENSITY, 0.045f);
    glFogf(GL_FOG_START, 0.5f);
    glFogf(GL_FOG_END, 50.0f);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    glEnable(GL_FOG);
    haze = false;
    fog = ShadowProgram::kExponential;
}

void GLRenderer::disableFog() {
    glDisable(GL_FOG);
    haze = false;
    fog = ShadowProgram::kNoFog;
}

void GLRenderer::enableHaze() {
    const GLfloat colour[] = {kHazeColour[0], kHazeColour[1], kHazeColour[2], 1.0f};
    glFogfv(GL_FOG_COLOR, colour);
    glFogi(GL_FOG_MODE, GL_EXP2);
    glFogf(GL_FOG_DENSITY, kHazeDensity);
    glEnable(GL_FOG);
    // Makes the queue switch the fog off around unlit materials, which plain fog does not.
    haze = true;
    fog = ShadowProgram::kExponentialSquared;
}

void GLRenderer::flush() {
    glFlush();
}

void GLRenderer::enableLighting() {
    glEnable(GL_LIGHTING);
}

void GLRenderer::disableLighting() {
    glDisable(GL_LIGHTING);
}

void GLRenderer::enableLight0() {
    glEnable(GL_LIGHT0);
}

void GLRenderer::disableLight0() {
    glDisable(GL_LIGHT0);
}

void GLRenderer::enableTexturing() {
    glEnable(GL_TEXTURE_2D);
}

void GLRenderer::disableTexturing() {
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GLRenderer::setActiveTexture(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
}

void GLRenderer::enableTexGen() {
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
}

void GLRenderer::disableTexGen() {
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
}

void GLRenderer::enableDepthTest() {
    glEnable(GL_DEPTH_TEST);
}

void GLRenderer::disableDepthTest() {
    glDisable(GL_DEPTH_TEST);
}

void GLRenderer::setColorMask(bool r, bool g, bool b, bool a) {
    glColorMask(r, g, b, a);
}

// Channels come back as 0 to 255, not 0 to 1, and y counts up from the bottom, as OpenGL has it.
math::Vec3 GLRenderer::readPixel(int x, int y) {
    GLubyte rgb[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return math::Vec3(rgb[0], rgb[1], rgb[2]);
}

void GLRenderer::enableClipPlane(int i) {
    glEnable(GL_CLIP_PLANE0 + i);
}

// OpenGL transforms the plane by the modelview matrix current at this call, so that matrix must
// already be the one for the coefficients' space.
void GLRenderer::setClipPlane(int i, const double coefficients[4]) {
    glClipPlane(GL_CLIP_PLANE0 + i, coefficients);
}

void GLRenderer::disableClipPlane(int i) {
    glDisable(GL_CLIP_PLANE0 + i);
}

}  // namespace render
}  // namespace zelvanor
