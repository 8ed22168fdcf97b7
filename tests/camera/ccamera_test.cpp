/*
 * Pins down the base camera: the frame it derives from eye, look-at point and up vector, and the
 * text section it writes and reads. Back points from the look-at point to the eye, right is up
 * cross back, and both matrices are built from these axes. Setters recompute the frame at once,
 * whereas reading a section stores the vectors and leaves the matrices as they were until a setter
 * runs. The input tests feed sections through string streams and check where reading stops.
 */
#include "camera/ccamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/log_capture.h"

namespace {

using orvant::test::LogCapture;
using zelvanor::CCamera;
using zelvanor::CVector3;

void expectVector(const CVector3& expected, const CVector3& actual, float tolerance = 1e-6f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The rotation matrix applied to v (column-major storage).
CVector3 rotate(const CCamera& camera, const CVector3& v) {
    const float* m = camera.getRotation().data();
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

TEST(CCameraTest, DefaultCameraFrame) {
    CCamera camera;
    EXPECT_EQ("default", camera.getKind());
    expectVector(CVector3(0, 0, 3.5f), camera.getPosition());
    expectVector(CVector3(0, 0, 0), camera.getLookAt());
    expectVector(CVector3(0, 0, 1), camera.getBack());
    expectVector(CVector3(1, 0, 0), camera.getRight());
    expectVector(CVector3(0, 1, 0), camera.getUp());
    const float* frame = camera.getFrame().data();
    // Elements 12 to 14 hold the translation, which is the eye itself and not its negative.
    EXPECT_EQ(0.0f, frame[12]);
    EXPECT_EQ(0.0f, frame[13]);
    EXPECT_EQ(3.5f, frame[14]);
    EXPECT_EQ(1.0f, frame[15]);
}

TEST(CCameraTest, ObliqueFrameIsOrthonormalAndLooksAtThePoint) {
    CCamera camera(CVector3(4, 3, -2), CVector3(1, 1, 1), CVector3(0, 1, 0));
    CVector3 towardsPoint = camera.getLookAt() - camera.getPosition();
    float distance = towardsPoint.length();
    // The view transform maps the view direction onto -z and keeps the camera upright.
    expectVector(CVector3(0, 0, -distance), rotate(camera, towardsPoint), 1e-5f);
    // Right is perpendicular to the given up vector (0, 1, 0), so an upright camera has no y part
    // in it.
    EXPECT_NEAR(0.0f, camera.getRight().y, 1e-6f);
    EXPECT_GT(camera.getUp().y, 0.0f);
    EXPECT_NEAR(0.0f, CVector3::dot(camera.getRight(), camera.getUp()), 1e-6f);
    EXPECT_NEAR(1.0f, camera.getRight().length(), 1e-6f);
    EXPECT_NEAR(1.0f, camera.getUp().length(), 1e-6f);

    // The frame's rotation columns are right, up and back, its translation the eye.
    const float* frame = camera.getFrame().data();
    expectVector(camera.getRight(), CVector3(frame[0], frame[1], frame[2]));
    expectVector(camera.getUp(), CVector3(frame[4], frame[5], frame[6]));
    expectVector(camera.getBack(), CVector3(frame[8], frame[9], frame[10]));
    expectVector(camera.getPosition(), CVector3(frame[12], frame[13], frame[14]));
}

// The points lie straight above the default eye (0, 0, 3.5), so c.distance is the exact
// eye-to-point distance. A distance of 0.01 is still refused and 0.02 is taken; a refused point
// leaves both the old point and the old axes in place.
TEST(CCameraTest, SetLookAtIgnoresPointsTooCloseToTheEye) {
    struct Case {
        float distance;
        bool accepted;
    } cases[] = {{0.005f, false}, {0.01f, false}, {0.02f, true}, {2.0f, true}};
    for (const Case& c : cases) {
        CCamera camera;
        CVector3 point(0, c.distance, 3.5f);
        camera.setLookAt(point);
        if (c.accepted) {
            expectVector(point, camera.getLookAt());
            expectVector(CVector3(0, -1, 0), camera.getBack());
        } else {
            expectVector(CVector3(0, 0, 0), camera.getLookAt());
            expectVector(CVector3(0, 0, 1), camera.getBack());
        }
    }
}

// Both cases make the cross product for right zero: the first has no view direction, the second
// has up parallel to it. Normalizing must keep such a zero vector, because dividing by its length
// would spread NaN through the matrices.
TEST(CCameraTest, DegenerateFramesStayZeroInsteadOfNaN) {
    struct Case {
        CVector3 position, lookAt, up;
    } cases[] = {
        {CVector3(1, 2, 3), CVector3(1, 2, 3), CVector3(0, 1, 0)},  // eye on the point
        {CVector3(0, 5, 0), CVector3(0, 0, 0), CVector3(0, 1, 0)},  // up along the view
    };
    for (const Case& c : cases) {
        CCamera camera(c.position, c.lookAt, c.up);
        expectVector(CVector3(0, 0, 0), camera.getRight());
        expectVector(CVector3(0, 0, 0), camera.getUp());
        const float* rotation = camera.getRotation().data();
        // In column-major storage 0, 4, 8 are the row of right and 1, 5, 9 the row of up.
        for (int i : {0, 4, 8, 1, 5, 9}) EXPECT_EQ(0.0f, rotation[i]) << i;
        for (int i = 0; i < 16; ++i) EXPECT_FALSE(std::isnan(camera.getFrame()[i])) << i;
    }
}

TEST(CCameraTest, SettersRecomputeTheFrame) {
    CCamera camera;
    camera.setPosition(CVector3(3.5f, 0, 0));
    expectVector(CVector3(1, 0, 0), camera.getBack());
    // Up cross back is (0, 1, 0) x (1, 0, 0) = (0, 0, -1). After setUp below it is (0, 0, 1) x (1,
    // 0, 0) = (0, 1, 0).
    expectVector(CVector3(0, 0, -1), camera.getRight());
    camera.setUp(CVector3(0, 0, 1));
    expectVector(CVector3(0, 0, 1), camera.getUp());
    expectVector(CVector3(0, 1, 0), camera.getRight());
}

TEST(CCameraTest, WritesTheDefaultSection) {
    CCamera camera;
    std::ostringstream out;
    camera.write(out);
    EXPECT_EQ("CAMERA\nPOS=0 0 3.5\nLOOK AT=0 0 0\nUP=0 1 0\nEND CAMERA\n", out.str());
}

TEST(CCameraTest, ReadStoresValuesAndLeavesMatricesUntilTheNextSetter) {
    CCamera camera;
    // One stream covers a good line, an unknown key, a value that doesn't parse, the end line and
    // text behind it. The bad lines are skipped without ending the section.
    std::istringstream in("POS=1 2 3\nFOO=1\nLOOK AT=bad\nUP=0 1 0\nEND CAMERA\nPOS=9 9 9\n");
    camera.read(in);
    expectVector(CVector3(1, 2, 3), camera.getPosition());
    expectVector(CVector3(0, 0, 0), camera.getLookAt());  // unparsable line
    // The eye is already at z = 3, but the frame still carries the default 3.5.
    EXPECT_EQ(3.5f, camera.getFrame()[14]);
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ("POS=9 9 9", rest);  // reading stopped at the end line

    // Sets the up vector to the value it already has, just to trigger the recomputation.
    camera.setUp(CVector3(0, 1, 0));
    EXPECT_EQ(1.0f, camera.getFrame()[12]);
    EXPECT_EQ(3.0f, camera.getFrame()[14]);
}

TEST(CCameraTest, SectionRoundTrip) {
    CCamera original(CVector3(1.25f, -2, 30), CVector3(0.5f, 0, -1e-3f), CVector3(0, 1, 0.25f));
    std::ostringstream out;
    original.write(out);
    std::istringstream in(out.str());
    std::string first;
    // The header line has to be consumed first, because read() starts with the lines after it.
    std::getline(in, first);
    EXPECT_EQ("CAMERA", first);
    CCamera copy;
    copy.read(in);
    expectVector(original.getPosition(), copy.getPosition());
    expectVector(original.getLookAt(), copy.getLookAt());
    expectVector(original.getUp(), copy.getUp(), 1e-5f);
}

TEST(CCameraTest, TruncatedSectionStopsAndLogsAnError) {
    LogCapture log;
    CCamera camera;
    // There is no end line, so reading runs into the end of the stream. The position read before
    // that is kept, and the logged error names the section.
    std::istringstream in("POS=1 2 3\n");
    camera.read(in);
    expectVector(CVector3(1, 2, 3), camera.getPosition());
    std::string text = log.text();
    EXPECT_NE(std::string::npos, text.find("[ERROR]")) << text;
    EXPECT_NE(std::string::npos, text.find("CAMERA")) << text;
}

}  // namespace
