/*
 * Builds the small meshes, objects, materials and cameras that rendering tests draw, and puts the
 * GL state back to a fixed start around each test. A rectangle goes from makeRect through makeQuad
 * into a mesh, which makeObject then wraps for a scene or a pick list. The make functions return
 * raw pointers from new, so the caller must own the result or hand it to something that does.
 * Pixels read back in a test are compared with colourNear.
 */
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "geometry/mesh.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "math/vec3.h"
#include "math/vec4.h"
#include "scene/camera.h"
#include "scene/sceneobject.h"
#include "scene/viewport.h"
#include "support/gl_context.h"

namespace rendertest {

using zelvanor::math::Vec3;
using zelvanor::math::Vec4;
using Rgba = std::array<std::uint8_t, 4>;

// Two triangles a-b-c and a-c-d of one material group; counter-clockwise corners face the viewer.
inline zelvanor::geometry::Mesh* makeQuad(const Vec3& a, const Vec3& b, const Vec3& c,
                                          const Vec3& d, int materialId) {
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->getVertexData()->setAttribute(0, {a, b, c, d});
    zelvanor::materials::MaterialGroup group;
    group.setMaterialId(materialId);
    group.setIndices({0, 1, 2, 0, 2, 3});
    mesh->addMaterialGroup(&group);
    return mesh;
}

// An upright rectangle in the plane z, facing +z.
inline zelvanor::geometry::Mesh* makeRect(float x0, float y0, float x1, float y1, float z,
                                          int materialId) {
    // The corners run bottom left, bottom right, top right, top left. That is counter-clockwise
    // seen from +z only while x0 < x1 and y0 < y1; swapping one pair turns the face away.
    return makeQuad(Vec3(x0, y0, z), Vec3(x1, y0, z), Vec3(x1, y1, z), Vec3(x0, y1, z), materialId);
}

// An object drawing renderable (not owned) at translation (0, y, 0).
inline zelvanor::scene::SceneObject* makeObject(zelvanor::render::IRenderable* renderable,
                                                const std::string& name, float y = 0.0f) {
    auto* object = new zelvanor::scene::SceneObject();
    object->setName(name);
    // The object only refers to the renderable, so the renderable must outlive it.
    object->setRenderable(renderable);
    auto* transform = new zelvanor::math::SimpleTransform();
    transform->setTranslation(0.0f, y, 0.0f);
    object->setTransform(transform);
    return object;
}

// With lighting on, this material shows exactly its emission: it reflects no light at all.
inline zelvanor::materials::Material glowing(const std::string& name, const Vec4& colour,
                                             int renderOrder = 0) {
    zelvanor::materials::Material material;
    material.setName(name);
    material.getColor().setEmission(colour);
    material.getColor().setAmbient(Vec4(0, 0, 0, 1));
    // Fixed-function lighting takes the vertex alpha from the diffuse colour, so the wanted alpha
    // has to be set here and not only in the emission.
    material.getColor().setDiffuse(Vec4(0, 0, 0, colour.w));
    material.setRenderOrder(renderOrder);
    return material;
}

// A camera with a 64 x 64 viewport and a 60 degree perspective.
struct CameraRig {
    zelvanor::Viewport viewport;
    zelvanor::scene::Camera camera{"MainCamera"};

    CameraRig(const Vec3& position, const Vec3& direction,
              const Vec4& background = Vec4(0, 0, 0, 1)) {
        viewport.setSize(orvant::test::GLTest::kWidth, orvant::test::GLTest::kHeight);
        viewport.setBackground(background);
        // The camera is given the address of this rig's own viewport, so the rig must stay alive
        // and in place while the camera is in use.
        camera.setViewport(&viewport);
        camera.setPerspective(60.0f, 0.1f, 100.0f);
        camera.setCamera(position, direction, Vec3(0, 1, 0));
    }
};

// GL tests that start from the state a fresh context has and leave it so for the tests after
// them, whatever they changed on the way.
class RenderGLTest : public orvant::test::GLTest {
protected:
    void SetUp() override {
        // The base class goes first because resetState makes GL calls, which need a current
        // context; TearDown runs in the reverse order for the same reason.
        GLTest::SetUp();
        resetState();
    }
    void TearDown() override {
        resetState();
        GLTest::TearDown();
    }

    static void resetState() {
        // The texture matrix and the texture switches below belong to the active unit. If a test
        // left another unit active, unit 0 would otherwise keep its changes.
        glActiveTexture(GL_TEXTURE0);
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
            glMatrixMode(mode);
            glLoadIdentity();
        }
        // The loop ends on GL_TEXTURE, so the modelview matrix has to be made current again for
        // code that expects the default mode.
        glMatrixMode(GL_MODELVIEW);
        for (GLenum cap :
             {GL_LIGHTING, GL_FOG, GL_CULL_FACE, GL_BLEND, GL_DEPTH_TEST, GL_ALPHA_TEST,
              GL_CLIP_PLANE0, GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T}) {
            glDisable(cap);
        }
        for (int light = 0; light < 8; ++light) glDisable(GL_LIGHT0 + light);
        // glClear obeys the colour mask, so all channels must be writable before the clear at the
        // end, or old values would stay in the masked ones.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glCullFace(GL_BACK);
        glColor4f(1, 1, 1, 1);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

// Compares red, green and blue and leaves alpha out. The tolerance is inclusive: against a wanted
// 255 the default of 2 accepts 253 and refuses 252. The bytes are promoted to int before the
// subtraction, so a negative difference does not wrap.
inline ::testing::AssertionResult colourNear(const Rgba& pixel, int r, int g, int b,
                                             int tolerance = 2) {
    const int wanted[] = {r, g, b};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(pixel[i] - wanted[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << int(pixel[0]) << ", " << int(pixel[1]) << ", " << int(pixel[2])
                   << ") wanted (" << r << ", " << g << ", " << b << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace rendertest
