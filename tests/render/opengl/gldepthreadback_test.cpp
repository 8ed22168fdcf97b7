#include "render/opengl/gldepthreadback.h"

#include <vector>

#include "geometry/boundingbox.h"
#include "render/opengl/glmultisample.h"
#include "render/opengl/glocclusionqueries.h"
#include "render/render_fixtures.h"

namespace {

using rendertest::Vec3;
using zelvanor::geometry::BoundingBox;
using zelvanor::render::GLDepthReadback;
using zelvanor::render::GLOcclusionQueries;
using zelvanor::render::IOcclusionQueries;
using zelvanor::render::MultisampleFramebuffer;

// The eye at the origin looking down -z; walls are drawn into the depth buffer only.
class GLDepthReadbackTest : public rendertest::RenderGLTest {
protected:
    void SetUp() override {
        RenderGLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // A wall at eye depth z over [x0, x1] x [y0, y1].
    static void drawWall(float x0, float y0, float x1, float y1, float z) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glVertex3f(x0, y0, z);
        glVertex3f(x1, y0, z);
        glVertex3f(x1, y1, z);
        glVertex3f(x0, y1, z);
        glEnd();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    // Asked as the culler asks: all boxes of a batch, then their answers.
    static std::vector<bool> shows(IOcclusionQueries& queries,
                                   const std::vector<BoundingBox>& boxes) {
        queries.beginBoxes();
        std::vector<unsigned> handles;
        for (const BoundingBox& box : boxes) handles.push_back(queries.queryBox(box));
        queries.endBoxes();
        std::vector<bool> answers;
        for (unsigned handle : handles) answers.push_back(queries.takeResult(handle));
        return answers;
    }

    static BoundingBox boxAt(float x, float y, float z) {
        return BoundingBox(Vec3(x - 0.5f, y - 0.5f, z - 0.5f), Vec3(x + 0.5f, y + 0.5f, z + 0.5f));
    }
};

// A wall 5 ahead, open at the top right: boxes behind it, through it, before it, behind the
// opening, and one beside the eye reaching behind it.
TEST_F(GLDepthReadbackTest, AnswersAsTheGpusQueries) {
    drawWall(-10, -10, 10, 2, -5);
    drawWall(-10, 2, 2, 10, -5);
    const std::vector<BoundingBox> boxes = {
        boxAt(0, 0, -8),
        boxAt(0, 0, -5),
        boxAt(0, 0, -3),
        boxAt(4, 4, -8),
        BoundingBox(Vec3(6, -0.5f, -20), Vec3(7, 0.5f, 1)),
    };
    const std::vector<bool> expected = {false, true, true, true, false};
    GLOcclusionQueries gpu;
    GLDepthReadback readback;
    EXPECT_EQ(shows(gpu, boxes), expected);
    EXPECT_EQ(shows(readback, boxes), expected);
}

// What is drawn after a read hides boxes only once the readback is told the depth changed.
TEST_F(GLDepthReadbackTest, ReadsTheDepthAgainOnceItChanged) {
    GLDepthReadback readback;
    const std::vector<BoundingBox> behind = {boxAt(0, 0, -8)};
    EXPECT_EQ(shows(readback, behind), std::vector<bool>{true});
    drawWall(-10, -10, 10, 10, -5);
    readback.depthChanged();
    EXPECT_EQ(shows(readback, behind), std::vector<bool>{false});
}

// Answers taken a frame late are those of the depth the boxes were asked against, not of the
// cleared depth the next frame starts from.
TEST_F(GLDepthReadbackTest, AnswersAtTheEndOfTheBoxesForAnswersTakenLater) {
    drawWall(-10, -10, 10, 10, -5);
    GLDepthReadback late(GLDepthReadback::Answers::atEnd);
    late.beginBoxes();
    const unsigned behind = late.queryBox(boxAt(0, 0, -8));
    const unsigned before = late.queryBox(boxAt(0, 0, -3));
    late.endBoxes();
    glClear(GL_DEPTH_BUFFER_BIT);
    EXPECT_FALSE(late.takeResult(behind));
    EXPECT_TRUE(late.takeResult(before));
    // The next frame's boxes are read against its own depth, though nothing said it changed.
    EXPECT_EQ(shows(late, {boxAt(0, 0, -8)}), std::vector<bool>{true});
}

// The first batch read only the part of the view round its box; a box elsewhere, behind an
// opening, needs that part read too.
TEST_F(GLDepthReadbackTest, ReadsThePartOfTheViewABoxNeeds) {
    drawWall(-10, -10, 10, 2, -5);
    drawWall(-10, 2, 2, 10, -5);
    GLDepthReadback readback;
    EXPECT_EQ(shows(readback, {boxAt(-2, -2, -8)}), std::vector<bool>{false});
    EXPECT_EQ(shows(readback, {boxAt(4, 4, -8)}), std::vector<bool>{true});
}

// Samples of a multisampled depth cannot be read back: nothing is hidden on a guess.
TEST_F(GLDepthReadbackTest, EveryBoxShowsOnAMultisampledFramebuffer) {
    MultisampleFramebuffer multisampled(4);
    ASSERT_TRUE(multisampled.begin(kWidth, kHeight));
    glClear(GL_DEPTH_BUFFER_BIT);
    drawWall(-10, -10, 10, 10, -5);
    GLDepthReadback readback;
    EXPECT_EQ(shows(readback, {boxAt(0, 0, -8)}), std::vector<bool>{true});
    multisampled.resolve();
    multisampled.release();
}

}  // namespace
