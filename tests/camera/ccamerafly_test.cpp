/*
 * Exercises the free-flying camera, which keeps an eye position and two angles and derives its
 * view direction and look-at point from them. Button 0 turns, button 2 moves along the view
 * direction and button 1 slides sideways or up and down, measured from where the button was
 * pressed. When a section is read, the angles win over the stored look-at point, and the frame is
 * recomputed at the end.
 */
#include "camera/ccamerafly.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using zelvanor::CCameraFly;
using zelvanor::CVector3;

void expectVector(const CVector3& expected, const CVector3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

TEST(CCameraFlyTest, NewCameraLooksDownMinusZAndWritesItsSection) {
    CCameraFly camera;
    EXPECT_EQ("fly", camera.getKind());
    std::ostringstream out;
    camera.write(out);
    EXPECT_EQ("CAMERA FLY\nALPHA=0\nBETA=0\nPOS=0 0 3.5\nLOOK AT=0 0 0\nUP=0 1 0\nEND CAMERA FLY\n",
              out.str());
}

TEST(CCameraFlyTest, DragsTurnMoveAndSlide) {
    struct Case {
        const char* what;
        int button, x0, y0, x1, y1;
        float alpha, beta;
        CVector3 position;
    } cases[] = {
        {"turn right", 0, 100, 100, 150, 100, -0.5f, 0.0f, CVector3(0, 0, 3.5f)},
        {"turn down", 0, 0, 0, 0, 50, 0.0f, 0.5f, CVector3(0, 0, 3.5f)},
        {"beta upper limit", 0, 0, 0, 0, 1000, 0.0f, 1.5f, CVector3(0, 0, 3.5f)},
        {"beta lower limit", 0, 0, 0, 0, -1000, 0.0f, -1.5f, CVector3(0, 0, 3.5f)},
        {"move back", 2, 0, 0, 0, 100, 0.0f, 0.0f, CVector3(0, 0, 4.5f)},
        {"move forward", 2, 10, 10, 10, -40, 0.0f, 0.0f, CVector3(0, 0, 3.0f)},
        {"slide right", 1, 0, 0, 100, 0, 0.0f, 0.0f, CVector3(-1, 0, 3.5f)},
        {"slide down", 1, 0, 0, 0, 100, 0.0f, 0.0f, CVector3(0, 1, 3.5f)},
        {"other button", 5, 0, 0, 300, 300, 0.0f, 0.0f, CVector3(0, 0, 3.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCameraFly camera;
        camera.mouseDown(c.button, c.x0, c.y0);
        camera.mouseMove(c.x1, c.y1);
        EXPECT_FLOAT_EQ(c.alpha, camera.getAlpha());
        EXPECT_FLOAT_EQ(c.beta, camera.getBeta());
        expectVector(c.position, camera.getPosition());
        // The view direction always follows the angles.
        CVector3 back(std::sin(c.alpha) * std::cos(c.beta), std::sin(c.beta),
                      std::cos(c.alpha) * std::cos(c.beta));
        expectVector(back, camera.getBack());
        // The look-at point sits one unit in front of the eye after the move, also for the unused
        // button, although a new camera starts with it 3.5 units away.
        expectVector(camera.getPosition() - back, camera.getLookAt());
    }
}

TEST(CCameraFlyTest, DragIsMeasuredFromThePressNotAccumulated) {
    CCameraFly camera;
    camera.mouseDown(0, 0, 0);
    camera.mouseMove(50, 0);
    camera.mouseMove(100, 0);
    // The second move replaces the first: 100 pixels give -1.0, where adding both would give -1.5.
    // The next press starts from that angle, and 25 pixels to the left add 0.25.
    EXPECT_FLOAT_EQ(-1.0f, camera.getAlpha());
    camera.mouseUp();
    camera.mouseDown(0, 0, 0);
    camera.mouseMove(-25, 0);
    EXPECT_FLOAT_EQ(-0.75f, camera.getAlpha());
}

TEST(CCameraFlyTest, MovesWithoutAPressedButtonChangeNothing) {
    CCameraFly camera;
    camera.mouseMove(500, 500);
    camera.mouseDown(0, 0, 0);
    camera.mouseUp();
    camera.mouseMove(500, 500);
    EXPECT_EQ(0.0f, camera.getAlpha());
    EXPECT_EQ(0.0f, camera.getBeta());
    expectVector(CVector3(0, 0, 3.5f), camera.getPosition());
}

TEST(CCameraFlyTest, SetUpAlongTheViewAxisIsIgnored) {
    CCameraFly camera;
    // An up vector parallel to the view direction leaves right undefined, so the previous one
    // stays in force. The perpendicular (1, 0, 0) below is accepted.
    camera.setUp(CVector3(0, 0, 1));
    expectVector(CVector3(0, 1, 0), camera.getFlyUp());
    expectVector(CVector3(0, 1, 0), camera.getUp());

    camera.setUp(CVector3(1, 0, 0));
    expectVector(CVector3(1, 0, 0), camera.getFlyUp());
    expectVector(CVector3(1, 0, 0), camera.getUp());
}

TEST(CCameraFlyTest, AnglesOverrideTheLookAtLine) {
    CCameraFly camera;
    std::istringstream in(
        "ALPHA=1.5707964\nBETA=0\nPOS=2 1 0\nLOOK AT=0 0 -50\nUP=0 1 0\nEND CAMERA FLY\n");
    camera.read(in);
    expectVector(CVector3(2, 1, 0), camera.getPosition());
    expectVector(CVector3(1, 1, 0), camera.getLookAt());  // one unit along -x
    expectVector(CVector3(1, 0, 0), camera.getBack());
    EXPECT_NEAR(2.0f, camera.getFrame()[12], 1e-6f);  // frame recomputed after reading
}

TEST(CCameraFlyTest, SectionRoundTrip) {
    CCameraFly original;
    original.mouseDown(0, 0, 0);
    original.mouseMove(-30, 40);
    // The first drag leaves alpha 0.3 and beta 0.4. This press starts a new one without a release
    // in between, and its 70 pixels move the eye back by 0.7 along the tilted direction.
    original.mouseDown(2, 0, 0);
    original.mouseMove(0, 70);
    std::ostringstream out;
    original.write(out);
    std::istringstream in(out.str());
    std::string first;
    std::getline(in, first);
    ASSERT_EQ("CAMERA FLY", first);
    CCameraFly copy;
    copy.read(in);
    EXPECT_FLOAT_EQ(original.getAlpha(), copy.getAlpha());
    EXPECT_FLOAT_EQ(original.getBeta(), copy.getBeta());
    expectVector(original.getPosition(), copy.getPosition());
    expectVector(original.getLookAt(), copy.getLookAt());
    expectVector(original.getBack(), copy.getBack());
}

TEST(CCameraFlyTest, TruncatedSectionKeepsWhatWasReadAndLogs) {
    LogCapture log;
    CCameraFly camera;
    std::istringstream in("ALPHA=0.5\nPOS=1 1 1\n");
    camera.read(in);
    EXPECT_FLOAT_EQ(0.5f, camera.getAlpha());
    expectVector(CVector3(1, 1, 1), camera.getPosition());
    EXPECT_NE(std::string::npos, log.text().find("CAMERA FLY"));
}

}  // namespace
