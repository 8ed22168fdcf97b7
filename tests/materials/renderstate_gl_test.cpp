/*
 * Checks on a live OpenGL context that RenderState sends its values and can read them back.
 * applyAll() sends the whole state, captureCurrent() fills a state from OpenGL, and
 * applyDifferences() sends what differs from the object it is called on, which then takes over the
 * wanted values. That object thus serves as a cache of what OpenGL holds, and is right only while
 * nobody else changes those values.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/textreader.h"
#include "material_text.h"
#include "materials/renderstate.h"
#include "support/gl_context.h"

namespace {

using materialtest::everythingChanged;
using orvant::test::GLTest;
using zelvanor::TextReader;
using zelvanor::materials::RenderState;
using zelvanor::math::Vec4;

float glFloat(GLenum name) {
    float value = 0;
    glGetFloatv(name, &value);
    return value;
}

GLint glInt(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

class RenderStateGLTest : public GLTest {
protected:
    void TearDown() override {
        // OpenGL keeps its state after a RenderState is gone, so the defaults are put back, and
        // before the base class tears down its part.
        RenderState().applyAll();
        GLTest::TearDown();
    }
};

TEST_F(RenderStateGLTest, ApplyDifferencesSendsOnlyWhatChanged) {
    RenderState().applyAll();
    RenderState cache;
    cache.captureCurrent();
    ASSERT_EQ(RenderState(), cache);

    RenderState wanted;
    wanted.blend = true;
    wanted.blendSource = GL_SRC_ALPHA;
    wanted.blendDest = GL_ONE_MINUS_SRC_ALPHA;
    wanted.fogDensity = 0.5f;
    cache.applyDifferences(wanted);
    EXPECT_EQ(wanted, cache);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL_SRC_ALPHA, glInt(GL_BLEND_SRC));
    EXPECT_FLOAT_EQ(0.5f, glFloat(GL_FOG_DENSITY));

    // Change OpenGL behind the cache's back: values the cache believes current are not resent.
    glDisable(GL_BLEND);
    glFogf(GL_FOG_DENSITY, 0.25f);
    glBlendFunc(GL_ONE, GL_ZERO);
    cache.applyDifferences(wanted);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FLOAT_EQ(0.25f, glFloat(GL_FOG_DENSITY));

    // A new fog start is sent alone; a new blend destination sends the blend function whole.
    wanted.fogStart = 3.0f;
    wanted.blendDest = GL_ONE;
    cache.applyDifferences(wanted);
    EXPECT_FLOAT_EQ(3.0f, glFloat(GL_FOG_START));
    EXPECT_FLOAT_EQ(0.25f, glFloat(GL_FOG_DENSITY));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // The direct call above had set the source to GL_ONE. It is GL_SRC_ALPHA again because
    // glBlendFunc takes both factors, so a new destination brings the cached source with it.
    EXPECT_EQ(GL_SRC_ALPHA, glInt(GL_BLEND_SRC));
    EXPECT_EQ(GL_ONE, glInt(GL_BLEND_DST));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_F(RenderStateGLTest, AppliedStateIsWhatCaptureReadsBack) {
    everythingChanged().applyAll();
    RenderState captured;
    captured.captureCurrent();
    // No field has its default value, so one that either applyAll() or captureCurrent() skipped
    // would make the states differ.
    EXPECT_EQ(everythingChanged(), captured);
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

}  // namespace
