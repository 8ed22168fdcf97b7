#include "geometry/boundingbox.h"
#include "render/opengl/glocclusionqueries.h"
#include "render/render_fixtures.h"

namespace {

using rendertest::Vec3;
using zelvanor::geometry::BoundingBox;
using zelvanor::render::GLOcclusionQueries;

// A box of half-size 1 round the origin, seen from 5 units away down the eye's -z; the depth
// buffer holds a plane across the whole view at the eye's depth `occluderDepth`.
class OcclusionQueriesGLTest : public rendertest::RenderGLTest {
protected:
    void SetUp() override {
        RenderGLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    static void fillDepthWithPlaneAt(float occluderDepth) {
        glPushMatrix();
        glLoadIdentity();
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        const float reach = -occluderDepth;
        glBegin(GL_QUADS);
        glVertex3f(-reach, -reach, occluderDepth);
        glVertex3f(reach, -reach, occluderDepth);
        glVertex3f(reach, reach, occluderDepth);
        glVertex3f(-reach, reach, occluderDepth);
        glEnd();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glPopMatrix();
    }

    bool boxShows() {
        GLOcclusionQueries queries;
        const BoundingBox box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
        queries.beginBoxes();
        const unsigned query = queries.queryBox(box);
        queries.endBoxes();
        return queries.takeResult(query);
    }
};

// Only the faces turned to the eye are drawn: with the plane through the box's middle, the near
// face still passes where the far one would not.
TEST_F(OcclusionQueriesGLTest, TheFaceTurnedToTheEyeAnswersFromEverySide) {
    struct Side {
        float degrees;
        Vec3 axis;
    };
    const Side sides[] = {{0, Vec3(0, 1, 0)},   {90, Vec3(0, 1, 0)}, {180, Vec3(0, 1, 0)},
                          {270, Vec3(0, 1, 0)}, {90, Vec3(1, 0, 0)}, {-90, Vec3(1, 0, 0)}};
    for (const Side& side : sides) {
        glClear(GL_DEPTH_BUFFER_BIT);
        fillDepthWithPlaneAt(-5.0f);
        glLoadIdentity();
        glTranslatef(0, 0, -5);
        glRotatef(side.degrees, side.axis.x, side.axis.y, side.axis.z);
        EXPECT_TRUE(boxShows()) << side.degrees << " degrees about " << side.axis.x << ","
                                << side.axis.y << "," << side.axis.z;
    }
}

TEST_F(OcclusionQueriesGLTest, ABoxWhollyBehindThePlaneIsHidden) {
    fillDepthWithPlaneAt(-3.0f);
    glLoadIdentity();
    glTranslatef(0, 0, -5);
    EXPECT_FALSE(boxShows());
}

// The face turned to the eye lies nearer than the near plane and is cut away whole, but the box
// reaches from there to past the plane.
TEST_F(OcclusionQueriesGLTest, ABoxWhoseNearFaceTheNearPlaneCutsAwayShows) {
    fillDepthWithPlaneAt(-1.5f);
    glLoadIdentity();
    glTranslatef(0, 0, -1.05f);
    EXPECT_TRUE(boxShows());
}

// From inside, every face is seen from within and the box shows.
TEST_F(OcclusionQueriesGLTest, ABoxAroundTheEyeShows) {
    glLoadIdentity();
    glTranslatef(0.2f, -0.3f, 0.1f);
    EXPECT_TRUE(boxShows());
}

}  // namespace
