/*
 * Turns polygon contours into a flat list of triangle corner ids with the GLU tessellator. The
 * constructor registers callbacks that reach the shared State through GLU's data pointer. While
 * tessellate feeds in the contours and ends the polygon, those callbacks collect the fans, strips
 * and triangles GLU emits and rewrite them as separate triangles. The caller's list grows only
 * when the whole polygon succeeds.
 */
#include "geometry/polygontessellator.h"

#include <GL/glu.h>

#include <array>
#include <cmath>
#include <deque>

namespace zelvanor::geometry {

// What the callbacks see while one polygon is tessellated.
struct PolygonTessellator::State {
    GLUtesselator* tess = nullptr;
    // GLU keeps pointers to the coordinates and ids until the polygon ends: a deque never
    // moves what it holds.
    std::deque<std::array<GLdouble, 3>> coordinates;
    std::deque<std::uint32_t> ids;
    GLenum mode = GL_TRIANGLES;
    // Corner ids of the primitive GLU is emitting now; onBegin empties it, so corners never join
    // across primitives.
    std::vector<std::uint32_t> run;
    std::vector<std::uint32_t> triangles;
    bool failed = false;

    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        triangles.insert(triangles.end(), {a, b, c});
    }

    // Fans and strips arrive one corner at a time; each corner past the second closes one.
    void addCorner(std::uint32_t id) {
        run.push_back(id);
        const std::size_t n = run.size();
        if (mode == GL_TRIANGLES) {
            // Every third corner completes a separate triangle, so the 6th closes the one made of
            // corners 4 to 6.
            if (n % 3 == 0) addTriangle(run[n - 3], run[n - 2], run[n - 1]);
        } else if (mode == GL_TRIANGLE_FAN) {
            if (n >= 3) addTriangle(run[0], run[n - 2], run[n - 1]);
        } else if (n >= 3) {
            // Every other strip triangle turns the other way round.
            if (n % 2 == 1) {
                addTriangle(run[n - 3], run[n - 2], run[n - 1]);
            } else {
                // Swapping the first two corners keeps the winding: the strip a, b, c, d gives a,
                // b, c and then c, b, d.
                addTriangle(run[n - 2], run[n - 3], run[n - 1]);
            }
        }
    }
};

namespace {

using State = PolygonTessellator::State;

void GLAPIENTRY onBegin(GLenum mode, void* data) {
    auto* state = static_cast<State*>(data);
    state->mode = mode;
    state->run.clear();
}

void GLAPIENTRY onVertex(void* vertex, void* data) {
    static_cast<State*>(data)->addCorner(*static_cast<std::uint32_t*>(vertex));
}

// Called where edges cross or points coincide. No new vertex is made: the id with the largest
// weight stands in, so weights 0.2, 0.5, 0.3, 0 pick vertices[1]. Unused entries may be null and
// are passed over.
void GLAPIENTRY onCombine(GLdouble coords[3], void* vertices[4], GLfloat weights[4], void** out,
                          void*) {
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (vertices[i] != nullptr && weights[i] > weights[nearest]) nearest = i;
    }
    (void)coords;
    *out = vertices[nearest];
}

void GLAPIENTRY onError(GLenum, void* data) {
    static_cast<State*>(data)->failed = true;
}

template <class Callback>
void setCallback(GLUtesselator* tess, GLenum which, Callback callback) {
    gluTessCallback(tess, which, reinterpret_cast<_GLUfuncptr>(callback));
}

}  // namespace

// If GLU cannot create a tessellator, the object still exists but tessellate returns false.
PolygonTessellator::PolygonTessellator() : state(new State) {
    state->tess = gluNewTess();
    if (state->tess == nullptr) return;
    setCallback(state->tess, GLU_TESS_BEGIN_DATA, onBegin);
    setCallback(state->tess, GLU_TESS_VERTEX_DATA, onVertex);
    setCallback(state->tess, GLU_TESS_COMBINE_DATA, onCombine);
    setCallback(state->tess, GLU_TESS_ERROR_DATA, onError);
    // With the odd rule, a contour inside another cuts a hole whichever way either one runs.
    gluTessProperty(state->tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
}

PolygonTessellator::~PolygonTessellator() {
    if (state->tess != nullptr) gluDeleteTess(state->tess);
    delete state;
}

// Appends to triangles, three ids each, and leaves the list untouched when it returns false.
bool PolygonTessellator::tessellate(const Contours& contours,
                                    std::vector<std::uint32_t>& triangles) {
    if (state->tess == nullptr) return false;
    for (const std::vector<Corner>& contour : contours) {
        for (const Corner& corner : contour) {
            const math::Vec3& p = corner.position;
            // GLU has no answer for a corner at infinity.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        }
    }
    state->coordinates.clear();
    state->ids.clear();
    state->triangles.clear();
    // A failure flag left from an earlier polygon would reject this one.
    state->failed = false;
    gluTessBeginPolygon(state->tess, state);
    for (const std::vector<Corner>& contour : contours) {
        gluTessBeginContour(state->tess);
        for (const Corner& corner : contour) {
            state->coordinates.push_back({corner.position.x, corner.position.y, corner.position.z});
            state->ids.push_back(corner.id);
            gluTessVertex(state->tess, state->coordinates.back().data(), &state->ids.back());
        }
        gluTessEndContour(state->tess);
    }
    // GLU may hold its output back until here, so failed and the triangles are read only
    // afterwards.
    gluTessEndPolygon(state->tess);
    if (state->failed) return false;
    triangles.insert(triangles.end(), state->triangles.begin(), state->triangles.end());
    return true;
}

}  // namespace zelvanor::geometry
