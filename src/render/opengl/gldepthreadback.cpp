/*
 * Answers box queries by projecting each box to pixels and comparing it with depth copied back
 * from OpenGL. queryBox only records the projection and widens one rectangle round all recorded
 * boxes; answerAsked later reads that rectangle if needed and settles them together. Handles are
 * indices into answers, recycled once their result is taken.
 */
#include "render/opengl/gldepthreadback.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>

#include "geometry/iboundingvolume.h"
#include "render/opengl/glocclusionqueries.h"

namespace zelvanor {
namespace render {

// Viewport and matrices are captured here because boxes are projected with them, and the
// viewport's origin is still needed when the depth is read later.
void GLDepthReadback::beginBoxes() {
    glGetIntegerv(GL_VIEWPORT, viewport);
    viewProjection = currentViewProjection();
    eye = currentEye();
}

unsigned GLDepthReadback::freeHandle(bool shows) {
    if (unused.empty()) {
        answers.push_back(shows);
        return static_cast<unsigned>(answers.size() - 1);
    }
    const unsigned handle = unused.back();
    unused.pop_back();
    answers[handle] = shows;
    return handle;
}

unsigned GLDepthReadback::queryBox(const geometry::IBoundingVolume& box) {
    math::Vec3 lo;
    math::Vec3 hi;
    grownBox(box, lo, hi);
    // The handle starts with the answer false, which stands for a box that covers no pixels and so
    // is never put in asked.
    Asked ask{freeHandle(false),
              DepthTiles::project(viewProjection, eye, viewport[2], viewport[3], lo, hi)};
    const DepthTiles::Region pixels = ask.projected.pixels(viewport[2], viewport[3]);
    // Outside the view, behind the eye or past the far plane, it has nothing to draw.
    if (pixels.empty()) return ask.handle;
    // The first box sets the rectangle and later ones widen it: x 10 with width 20 and x 50 with
    // width 5 give left 10 and right 55.
    if (asked.empty()) {
        left = pixels.x;
        bottom = pixels.y;
        right = pixels.x + pixels.width;
        top = pixels.y + pixels.height;
    } else {
        left = std::min(left, pixels.x);
        bottom = std::min(bottom, pixels.y);
        right = std::max(right, pixels.x + pixels.width);
        top = std::max(top, pixels.y + pixels.height);
    }
    asked.push_back(ask);
    return ask.handle;
}

bool GLDepthReadback::readDepth(const DepthTiles::Region& region) {
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers > 0) return false;
    GLint packBuffer = 0;
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    // With a pack buffer bound, glReadPixels would take the pointer as an offset into that buffer.
    // The caller's binding and pack settings are put back after the read.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // Unsigned integers are the depth buffer's own form, which a software driver copies out as
    // it is; floats cost it a conversion of its own, several times the read.
    glReadPixels(viewport[0] + region.x, viewport[1] + region.y, region.width, region.height,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, tiles.depthOf(region));
    glPopClientAttrib();
    glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
    tiles.reduce();
    return true;
}

// Needs at least one box in asked, as the rectangle is otherwise left from an earlier batch; both
// callers check this.
void GLDepthReadback::answerAsked() {
    const DepthTiles::Region needed{left, bottom, right - left, top - bottom};
    if (stale || !tiles.region().contains(needed)) {
        readable = readDepth(needed);
        stale = false;
    }
    for (const Asked& ask : asked) {
        // Without readable depth every asked box shows, so nothing is dropped for lack of an
        // answer.
        answers[ask.handle] = !readable || tiles.boxShows(ask.projected);
    }
    asked.clear();
}

void GLDepthReadback::endBoxes() {
    if (!answeredAtEnd) return;
    // Forces a new read for each batch in this mode, whether or not depthChanged was called.
    stale = true;
    if (!asked.empty()) answerAsked();
}

bool GLDepthReadback::takeResult(unsigned handle) {
    if (!asked.empty()) answerAsked();
    // The freed slot keeps its value until a later queryBox reuses it, so it can still be returned
    // below.
    unused.push_back(handle);
    return answers[handle];
}

}  // namespace render
}  // namespace zelvanor
