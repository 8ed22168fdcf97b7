/*
 * Hands out GL lights to scene lights, draws a bounding box as coloured lines, and works out the
 * view rays at a quad's corners. A light keeps its GL index in glIndex from addLight to
 * removeLight, and positionLight uses it in between. The light mask records which indices are
 * taken.
 */
#include <GL/glew.h>

#include <algorithm>

#include "geometry/iboundingvolume.h"
#include "math/simpletransform.h"
#include "render/irenderable.h"
#include "render/opengl/glrenderer.h"
#include "scene/camera.h"
#include "scene/light.h"
#include "scene/viewport.h"

namespace zelvanor {
namespace render {
namespace {

// Lights 1..7 are handed out; 0 stays reserved.
constexpr int kFirstLight = 1;
// Must stay one below kMaxLights: addLight is limited by that constant and isBound by this one.
constexpr int kLastLight = 7;
// Depth at which the view rays are taken before the inverse view-projection.
constexpr float kViewRayDepth = 19.0f;

// The range is tested before the shift, because shifting by the -1 of an unbound light would be
// undefined.
bool isBound(int lightMask, int index) {
    return index >= kFirstLight && index <= kLastLight && (lightMask & (1 << index)) != 0;
}

struct Face {
    float r, g, b;
    int corners[4];  // bit 0: max x, bit 1: max y, bit 2: max z
};

// Corner 5 is binary 101: max x, min y, max z. Neighbours in a row differ in one bit, so each quad
// follows the box's edges and never its diagonals.
const Face kBoxFaces[] = {
    {1, 0, 0, {4, 5, 7, 6}},  // max z
    {0, 1, 0, {0, 2, 3, 1}},  // min z
    {0, 0, 1, {2, 6, 7, 3}},  // max y
    {0, 1, 1, {0, 1, 5, 4}},  // min y
    {1, 1, 0, {0, 4, 6, 2}},  // min x
    {1, 0, 1, {1, 3, 7, 5}},  // max x
};

}  // namespace

// Takes the lowest free index: with bits 0, 1 and 3 set it picks 2. A count below kMaxLights means
// one of bits 1 to 7 is clear, so the search ends in range. The light must not already hold an
// index, as glIndex is overwritten.
bool GLRenderer::addLight(scene::Light* light) {
    if (!light || lightCount >= kMaxLights) return false;
    int index = kFirstLight;
    while (lightMask & (1 << index)) ++index;
    ++lightCount;
    lightMask |= 1 << index;
    light->glIndex = index;
    const GLfloat colour[] = {light->colour.x, light->colour.y, light->colour.z, light->colour.w};
    glLightfv(GL_LIGHT0 + index, GL_DIFFUSE, colour);
    glEnable(GL_LIGHT0 + index);
    return true;
}

void GLRenderer::removeLight(scene::Light* light) {
    // A light that holds no light of ours releases nothing, so the count cannot drift.
    if (!light || !isBound(lightMask, light->glIndex)) return;
    --lightCount;
    lightMask &= ~(1 << light->glIndex);
    // With -1, positionLight and a second removeLight ignore the light.
    light->glIndex = -1;
}

void GLRenderer::positionLight(scene::Light* light) {
    if (!light || light->glIndex == -1) return;
    const bool positional = light->kind != 0;
    const math::Vec3& place = positional ? light->position : light->direction;
    // In GL a w of 1 means a point and 0 a direction. GL applies the modelview matrix current at
    // the call, so the view must be loaded first and the light placed again when the camera moves.
    const GLfloat values[] = {place.x, place.y, place.z, positional ? 1.0f : 0.0f};
    glLightfv(GL_LIGHT0 + light->glIndex, GL_POSITION, values);
}

void GLRenderer::drawBoundingBox(geometry::IBoundingVolume* box) {
    const math::Vec3& lo = *box->getMin();
    const math::Vec3& hi = *box->getMax();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_QUADS);
    for (const Face& face : kBoxFaces) {
        glColor3f(face.r, face.g, face.b);
        for (int corner : face.corners) {
            glVertex3f(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                       corner & 4 ? hi.z : lo.z);
        }
    }
    glEnd();
    // Fill mode, culling and lighting are switched on whatever they were before, and the current
    // colour stays that of the last face.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
}

// Expects positions in window pixels, and stores for up to four corners the unit direction from
// the camera through that pixel.
void GLRenderer::computeViewRays(IRenderable* renderable, scene::Camera* camera) {
    VertexData* data = renderable->getVertexData();
    const AttributeList& corners = data->getAttribute(ATTRIBUTE_POSITION);
    if (data->getGenericAttribute(ATTRIBUTE_VIEW_RAY).empty()) {
        data->setGenericAttribute(ATTRIBUTE_VIEW_RAY, AttributeList(4), 0);
    }
    AttributeList& rays = data->editAttribute(ATTRIBUTE_VIEW_RAY);
    Viewport* viewport = camera->getViewport();
    if (!viewport) return;
    const int vx = static_cast<int>(viewport->getOrigin().x);
    const int vy = static_cast<int>(viewport->getOrigin().y);
    const int vw = static_cast<int>(viewport->getSize().x);
    const int vh = static_cast<int>(viewport->getSize().y);
    // A collapsed viewport has no rays to give.
    if (vw == 0 || vh == 0) return;
    math::SimpleTransform unproject;
    unproject.compose(camera->getViewTransform());
    unproject.compose(camera->getProjectionTransform());
    unproject.invert();
    const std::size_t count = std::min<std::size_t>({corners.size(), rays.size(), 4});
    for (std::size_t i = 0; i < count; ++i) {
        const int px = static_cast<int>(corners[i].x);
        const int py = static_cast<int>(corners[i].y);
        // In a viewport 800 wide starting at 0, x = 0 gives -1 and x = 800 gives 1. The division
        // is on integers, so the corners are expected to lie on the viewport's edges.
        math::Vec3 point(static_cast<float>(2 * (px - vx) / vw - 1),
                         static_cast<float>(2 * (py - vy) / vh - 1), kViewRayDepth);
        unproject.getMatrix()->transformPoint(point);
        // Taking away the camera position turns the world point into a direction from the eye.
        point.subtract(camera->getPosition());
        rays[i] = point.normalized();
    }
}

}  // namespace render
}  // namespace zelvanor
