/*
 * Keeps the camera on a sphere around the point looked at, described by two angles and a radius.
 * Changes to the angles or radius go through orbit(), which computes the eye and passes it to
 * set(); a new eye or target first goes through deriveOrbit(), which works the angles and radius
 * back out. Mouse moves are measured from the values saved at the press.
 */
#include "camera/ccameraexplore.h"

#include <algorithm>
#include <cmath>

namespace zelvanor {

namespace {
// Stops a drag from pulling the eye onto or through the point looked at, where the view direction
// would vanish or flip.
constexpr float kMinDragRadius = 0.01f;
}  // namespace

CCameraExplore::CCameraExplore() : CCameraExplore(0.0f, 0.0f, 3.5f, 0.0f, 0.0f, 0.0f) {}

CCameraExplore::CCameraExplore(float a, float b, float r, float lx, float ly, float lz)
    : alpha(a), beta(b), radius(r) {
    lookAt.set(lx, ly, lz);
    kind = "explore";
    orbit();
}

void CCameraExplore::orbit() {
    // A unit vector from the target to the eye: both angles 0 give (0, 0, 1), so radius 3.5 puts
    // the eye 3.5 along z.
    CVector3 offset(std::sin(alpha) * std::cos(beta), std::sin(beta),
                    std::cos(alpha) * std::cos(beta));
    set(lookAt + offset * radius, lookAt, CVector3(0, 1, 0));
}

void CCameraExplore::deriveOrbit() {
    CVector3 d = position - lookAt;
    // Taken before normalizing, which discards the length.
    radius = d.length();
    d.normalize();
    // Rounding can leave d.y just above 1, where asin would return NaN.
    beta = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    // Straight above or below the point the heading is undefined: keep the current alpha.
    float cosBeta = std::cos(beta);
    if (cosBeta > 0.0f) alpha = std::asin(std::clamp(d.x / cosBeta, -1.0f, 1.0f));
}

void CCameraExplore::updatePosition() {
    orbit();
}

void CCameraExplore::rotateAlpha(float d) {
    alpha += d;
    orbit();
}

void CCameraExplore::rotateBeta(float d) {
    // Close to 90 degrees the view would line up with the fixed up vector, leaving computeFrame no
    // usable right axis.
    beta = std::clamp(beta + d, -MouseDrag::kBetaLimit, MouseDrag::kBetaLimit);
    orbit();
}

void CCameraExplore::zoom(float d) {
    radius += d;
    orbit();
}

void CCameraExplore::setOrbit(float newAlpha, float newBeta, float newRadius) {
    alpha = newAlpha;
    beta = newBeta;
    radius = newRadius;
    orbit();
}

void CCameraExplore::setPosition(const CVector3& p) {
    position = p;
    deriveOrbit();
    orbit();
}

void CCameraExplore::setLookAt(const CVector3& l) {
    lookAt = l;
    deriveOrbit();
    orbit();
}

// Ignored because orbit() supplies (0, 1, 0) every time.
void CCameraExplore::setUp(const CVector3&) {}

void CCameraExplore::mouseDown(int pressedButton, int x, int y) {
    drag.press(pressedButton, x, y, alpha, beta);
    radiusAtPress = radius;
}

void CCameraExplore::mouseUp() {
    drag.release();
}

void CCameraExplore::mouseMove(int x, int y) {
    float dx = 0.0f;
    float dy = 0.0f;
    if (!drag.offset(x, y, dx, dy)) return;
    if (drag.button == 2) {
        // Starting from the radius at the press keeps repeated moves from adding up: 3.5 with dy =
        // -5 gives -1.5, raised to 0.01.
        radius = std::max(dy + radiusAtPress, kMinDragRadius);
    } else if (drag.button == 0) {
        alpha = drag.turnedAlpha(dx);
        beta = drag.turnedBeta(dy);
    }
    orbit();
}

// Values are stored without calling orbit(); when it next runs, the angles and radius decide the
// eye and replace what POS gave.
void CCameraExplore::readLine(const std::string& key, const std::string& line) {
    if (key == "ALPHA") {
        scanFloat(line, "ALPHA=%f", alpha);
    } else if (key == "BETA") {
        scanFloat(line, "BETA=%f", beta);
    } else if (key == "RADIUS") {
        scanFloat(line, "RADIUS=%f", radius);
    } else if (key == "POS") {
        scanVector(line, "POS=%f %f %f", position);
    } else if (key == "LOOK AT") {
        scanVector(line, "LOOK AT=%f %f %f", lookAt);
    }
    // UP is not stored: the camera always stays upright.
}

void CCameraExplore::write(std::ostream& out) {
    out << "CAMERA EXPLORE\n";
    out << "ALPHA=" << alpha << '\n';
    out << "BETA=" << beta << '\n';
    out << "RADIUS=" << radius << '\n';
    writeVector(out, "POS=", position);
    writeVector(out, "LOOK AT=", lookAt);
    writeVector(out, "UP=", up);
    out << "END CAMERA EXPLORE\n";
}

}  // namespace zelvanor
