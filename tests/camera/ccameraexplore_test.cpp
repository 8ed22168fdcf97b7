/*
 * Exercises the orbiting camera, whose eye is derived from two angles and a radius around the
 * look-at point. Rotations, zooms and drags change those three values and the eye follows;
 * setPosition and setLookAt go the other way and derive the orbit from the points. Reading a
 * section stores the values without reconciling them, so updatePosition has to run before the eye
 * matches the angles. The up vector stays (0, 1, 0) throughout.
 */
#include "camera/ccameraexplore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using zelvanor::CCameraExplore;
using zelvanor::CVector3;

void expectVector(const CVector3& expected, const CVector3& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Catches a NaN or infinity from the angle derivation, which would otherwise spread from the
// angles into both matrices.
void expectFinite(const CCameraExplore& camera) {
    EXPECT_TRUE(std::isfinite(camera.getAlpha()));
    EXPECT_TRUE(std::isfinite(camera.getBeta()));
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(std::isfinite(camera.getFrame()[i])) << i;
        EXPECT_TRUE(std::isfinite(camera.getRotation()[i])) << i;
    }
}

TEST(CCameraExploreTest, NewCameraWritesItsSection) {
    CCameraExplore camera;
    EXPECT_EQ("explore", camera.getKind());
    std::ostringstream out;
    camera.write(out);
    EXPECT_EQ(
        "CAMERA EXPLORE\nALPHA=0\nBETA=0\nRADIUS=3.5\nPOS=0 0 3.5\nLOOK AT=0 0 0\nUP=0 1 0\n"
        "END CAMERA EXPLORE\n",
        out.str());
}

TEST(CCameraExploreTest, OrbitPlacesTheEyeAroundThePoint) {
    CCameraExplore camera(0.5f, 0.25f, 2.0f, 1, 2, 3);
    // The eye is the point plus radius times (sin alpha cos beta, sin beta, cos alpha cos beta).
    // Alpha 0 therefore puts it on the +z side, and a positive beta lifts it.
    CVector3 expected(1 + 2 * std::sin(0.5f) * std::cos(0.25f), 2 + 2 * std::sin(0.25f),
                      3 + 2 * std::cos(0.5f) * std::cos(0.25f));
    expectVector(expected, camera.getPosition());
    expectVector(CVector3(1, 2, 3), camera.getLookAt());
    EXPECT_NEAR(0.0f, camera.getRight().y, 1e-6f);  // upright
}

TEST(CCameraExploreTest, BetaIsLimitedButZoomIsNot) {
    CCameraExplore camera;
    camera.rotateBeta(2);
    // The limit of 1.5 lies just below a quarter turn (about 1.5708), where the view would run
    // along the up vector. The second call starts from the limited value: 1.5 - 5 = -3.5, held at
    // -1.5.
    EXPECT_FLOAT_EQ(1.5f, camera.getBeta());
    camera.rotateBeta(-5);
    EXPECT_FLOAT_EQ(-1.5f, camera.getBeta());

    CCameraExplore zoomed;
    zoomed.zoom(-10);
    // zoom() adds to the radius without a floor: 3.5 - 10 = -6.5, which puts the eye on the other
    // side of the point.
    EXPECT_FLOAT_EQ(-6.5f, zoomed.getRadius());
    expectVector(CVector3(0, 0, -6.5f), zoomed.getPosition());
}

TEST(CCameraExploreTest, Drags) {
    struct Case {
        const char* what;
        int button, x1, y1;
        float alpha, beta, radius;
    } cases[] = {
        {"orbit left", 0, -157, 0, 1.57f, 0.0f, 3.5f},
        {"orbit up", 0, 0, 100, 0.0f, 1.0f, 3.5f},
        {"beta limit", 0, 0, -400, 0.0f, -1.5f, 3.5f},
        {"away", 2, 0, 150, 0.0f, 0.0f, 5.0f},
        {"radius floor", 2, 0, -1000, 0.0f, 0.0f, 0.01f},
        {"other button", 1, 80, 80, 0.0f, 0.0f, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCameraExplore camera;
        camera.mouseDown(c.button, 0, 0);
        camera.mouseMove(c.x1, c.y1);
        EXPECT_NEAR(c.alpha, camera.getAlpha(), 1e-6f);
        EXPECT_NEAR(c.beta, camera.getBeta(), 1e-6f);
        EXPECT_NEAR(c.radius, camera.getRadius(), 1e-6f);
        CVector3 eye(std::sin(c.alpha) * std::cos(c.beta), std::sin(c.beta),
                     std::cos(c.alpha) * std::cos(c.beta));
        expectVector(eye * c.radius, camera.getPosition());
    }
}

// Covers a move before the first press and a move after a release; neither may count as a drag.
TEST(CCameraExploreTest, MovesWithoutAPressedButtonChangeNothing) {
    CCameraExplore camera;
    camera.mouseMove(100, 100);
    camera.mouseDown(0, 0, 0);
    camera.mouseUp();
    camera.mouseMove(100, 100);
    EXPECT_EQ(0.0f, camera.getAlpha());
    EXPECT_EQ(0.0f, camera.getBeta());
}

TEST(CCameraExploreTest, SetPositionDerivesTheOrbit) {
    CCameraExplore camera;
    camera.setPosition(CVector3(0, 2, 3.5f));
    // The radius is sqrt(2 * 2 + 3.5 * 3.5), about 4.031, and beta is the arcsine of 2 / 4.031,
    // about 0.519.
    EXPECT_NEAR(4.0311289f, camera.getRadius(), 1e-5f);
    EXPECT_NEAR(0.5191461f, camera.getBeta(), 1e-5f);
    expectVector(CVector3(0, 2, 3.5f), camera.getPosition());

    CCameraExplore behind;
    behind.setPosition(CVector3(0, 0, -3.5f));
    expectVector(CVector3(0, 0, 3.5f), behind.getPosition());  // mirrored to +z

    CCameraExplore moved;
    moved.setLookAt(CVector3(0, 0, 1.5f));
    // Moving the point keeps the eye at z = 3.5, so the radius shrinks to 3.5 - 1.5 = 2.
    EXPECT_NEAR(2.0f, moved.getRadius(), 1e-6f);
    expectVector(CVector3(0, 0, 3.5f), moved.getPosition());
}

TEST(CCameraExploreTest, DerivationStraightAboveOrOnThePointStaysFinite) {
    struct Case {
        const char* what;
        CVector3 position;
    } cases[] = {
        {"above", CVector3(0, 5, 0)},
        {"below", CVector3(0, -5, 0)},
        {"nearly above", CVector3(1e-20f, 5, 0)},
        {"on the point", CVector3(0, 0, 0)},
        {"beside, sine rounded above 1", CVector3(1, 0.00025f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CCameraExplore camera(0.3f, 0, 3.5f, 0, 0, 0);
        camera.setPosition(c.position);
        expectFinite(camera);
        EXPECT_NEAR(c.position.length(), camera.getRadius(), 1e-5f);
        // The limit of 1.5 for beta must not apply here: with it, the eye above the point would
        // land at y = 5 * sin(1.5), about 4.987.
        expectVector(c.position, camera.getPosition(), 1e-5f);
    }
}

TEST(CCameraExploreTest, SetUpIsIgnored) {
    CCameraExplore camera;
    camera.setUp(CVector3(1, 0, 0));
    expectVector(CVector3(0, 1, 0), camera.getUp());
}

TEST(CCameraExploreTest, ReadStoresValuesAndIgnoresTheUpLine) {
    CCameraExplore camera;
    std::istringstream in(
        "ALPHA=1.57\nBETA=0.5\nRADIUS=10\nPOS=7 8 9\nLOOK AT=1 1 1\nUP=5 5 5\n"
        "END CAMERA EXPLORE\n");
    camera.read(in);
    EXPECT_FLOAT_EQ(1.57f, camera.getAlpha());
    EXPECT_FLOAT_EQ(0.5f, camera.getBeta());
    EXPECT_FLOAT_EQ(10.0f, camera.getRadius());
    expectVector(CVector3(7, 8, 9), camera.getPosition());  // used as read until the next orbit
    expectVector(CVector3(0, 1, 0), camera.getUp());
    // Only now do the stored angles and radius replace the position read from the file, measured
    // from the look-at point (1, 1, 1).
    camera.updatePosition();
    CVector3 eye(std::sin(1.57f) * std::cos(0.5f), std::sin(0.5f),
                 std::cos(1.57f) * std::cos(0.5f));
    expectVector(CVector3(1, 1, 1) + eye * 10, camera.getPosition(), 1e-4f);
}

TEST(CCameraExploreTest, SectionRoundTrip) {
    CCameraExplore original(-0.75f, 0.4f, 12.5f, 3, -1, 2);
    std::ostringstream out;
    original.write(out);
    std::istringstream in(out.str());
    std::string first;
    std::getline(in, first);
    ASSERT_EQ("CAMERA EXPLORE", first);
    CCameraExplore copy;
    copy.read(in);
    // Without this call the comparison below would test the POS line and not the angles and
    // radius.
    copy.updatePosition();
    EXPECT_FLOAT_EQ(original.getAlpha(), copy.getAlpha());
    EXPECT_FLOAT_EQ(original.getBeta(), copy.getBeta());
    EXPECT_FLOAT_EQ(original.getRadius(), copy.getRadius());
    expectVector(original.getPosition(), copy.getPosition(), 1e-4f);
    expectVector(original.getLookAt(), copy.getLookAt());
}

TEST(CCameraExploreTest, TruncatedSectionLogs) {
    LogCapture log;
    CCameraExplore camera;
    std::istringstream in("RADIUS=4\n");
    camera.read(in);
    EXPECT_FLOAT_EQ(4.0f, camera.getRadius());
    EXPECT_NE(std::string::npos, log.text().find("CAMERA EXPLORE"));
}

}  // namespace
