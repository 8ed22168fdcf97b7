#include "render/opengl/glocclusionqueries.h"

#include <GL/glew.h>

#include <algorithm>

#include "geometry/iboundingvolume.h"
#include "math/mat4.h"
#include "render/boxfaces.h"

namespace zelvanor {
namespace render {
namespace {

// How far a queried box is pushed out, relative to its size and at least: a wall lying on its
// box's face must not hide its own box by depth rounding.
constexpr float kGrowth = 0.001f;
constexpr float kMinimumGrowth = 0.01f;
// The handle of a box that shows without a query: no query object is named 0.
constexpr unsigned kShowsUnasked = 0;

void drawBox(const math::Vec3& lo, const math::Vec3& hi, unsigned faces) {
    glBegin(GL_QUADS);
    for (int face = 0; face < 6; ++face) {
        if (!(faces & (1u << face))) continue;
        for (int corner : kBoxFaceCorners[face]) {
            const math::Vec3 p = boxCorner(lo, hi, corner);
            glVertex3f(p.x, p.y, p.z);
        }
    }
    glEnd();
}

}  // namespace

math::Vec3 currentEye() {
    math::Mat4 modelview;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
    modelview.invert();
    math::Vec3 eye(0.0f, 0.0f, 0.0f);
    modelview.transformPoint(eye);
    return eye;
}

math::Mat4 currentViewProjection() {
    math::Mat4 modelview;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
    math::Mat4 viewProjection;
    glGetFloatv(GL_PROJECTION_MATRIX, viewProjection.data());
    viewProjection.multiply(modelview);
    return viewProjection;
}

std::unique_ptr<IOcclusionQueries> createOcclusionQueries() {
    return std::make_unique<GLOcclusionQueries>();
}

GLOcclusionQueries::~GLOcclusionQueries() {
    if (!all.empty()) glDeleteQueries(static_cast<GLsizei>(all.size()), all.data());
}

unsigned GLOcclusionQueries::freeQuery() {
    if (unused.empty()) {
        GLuint made = 0;
        glGenQueries(1, &made);
        all.push_back(made);
        return made;
    }
    const unsigned query = unused.back();
    unused.pop_back();
    return query;
}

void GLOcclusionQueries::beginBoxes() {
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    for (GLenum cap : {GL_CULL_FACE, GL_LIGHTING, GL_FOG, GL_ALPHA_TEST, GL_BLEND, GL_CLIP_PLANE0,
                       GL_TEXTURE_2D}) {
        glDisable(cap);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -1.0f);
    eye = currentEye();
    viewProjection = currentViewProjection();
}

void grownBox(const geometry::IBoundingVolume& box, math::Vec3& grownLo, math::Vec3& grownHi) {
    const math::Vec3& lo = *box.getMin();
    const math::Vec3& hi = *box.getMax();
    const float size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    const float grow = std::max(kMinimumGrowth, size * kGrowth);
    grownLo = math::Vec3(lo.x - grow, lo.y - grow, lo.z - grow);
    grownHi = math::Vec3(hi.x + grow, hi.y + grow, hi.z + grow);
}

unsigned GLOcclusionQueries::queryBox(const geometry::IBoundingVolume& box) {
    math::Vec3 grownLo;
    math::Vec3 grownHi;
    grownBox(box, grownLo, grownHi);
    // The near plane may cut away every face turned to the eye while what the box holds reaches
    // into the view.
    NearCut cut;
    if (nearPlaneCut(viewProjection, grownLo, grownHi, cut) && cut.inView()) return kShowsUnasked;
    const unsigned query = freeQuery();
    glBeginQuery(GL_ANY_SAMPLES_PASSED, query);
    // The faces turned away lie behind the ones turned to the eye: they cannot pass where
    // those fail, and each would cost the rasteriser the outline's pixels once more.
    drawBox(grownLo, grownHi, boxFacesSeenFrom(eye, grownLo, grownHi));
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    return query;
}

void GLOcclusionQueries::endBoxes() {
    glPopAttrib();
}

bool GLOcclusionQueries::takeResult(unsigned handle) {
    if (handle == kShowsUnasked) return true;
    GLuint passed = 0;
    glGetQueryObjectuiv(handle, GL_QUERY_RESULT, &passed);
    unused.push_back(handle);
    return passed != 0;
}

}  // namespace render
}  // namespace zelvanor
