/*
 * Turns two angles and mouse drags into a free camera's view. updateDirection derives back and the
 * look-at point from alpha and beta, and set then receives them with flyUp. A press stores eye,
 * back and angles, and each move starts again from those values, so rounding does not build up
 * during a drag.
 */
#include "camera/ccamerafly.h"

#include <cmath>

namespace zelvanor {

CCameraFly::CCameraFly() {
    set(CVector3(0, 0, 3.5f), CVector3(0, 0, 0), CVector3(0, 1, 0));
    kind = "fly";
}

void CCameraFly::updateDirection() {
    // This is a unit vector; with both angles 0 it is (0, 0, 1), so the view runs down negative z.
    back.set(std::sin(alpha) * std::cos(beta), std::sin(beta), std::cos(alpha) * std::cos(beta));
    lookAt = position - back;
}

void CCameraFly::setUp(const CVector3& u) {
    // A cross product this short gives no usable sideways axis, so the previous up vector stays.
    if (CVector3::cross(u, back).length() <= 0.001f) return;
    flyUp = u;
    set(position, lookAt, flyUp);
}

void CCameraFly::mouseDown(int pressedButton, int x, int y) {
    drag.press(pressedButton, x, y, alpha, beta);
    positionAtPress = position;
    backAtPress = back;
}

void CCameraFly::mouseUp() {
    drag.release();
}

void CCameraFly::mouseMove(int x, int y) {
    float dx = 0.0f;
    float dy = 0.0f;
    if (!drag.offset(x, y, dx, dy)) return;
    if (drag.button == 2) {
        // A move of 200 pixels gives dy = 2 and puts the eye 2 units along back from the pressed
        // position.
        position = positionAtPress + backAtPress * dy;
    } else if (drag.button == 0) {
        alpha = drag.turnedAlpha(dx);
        beta = drag.turnedBeta(dy);
    } else if (drag.button == 1) {
        slide(dx, dy);
    }
    updateDirection();
    set(position, lookAt, flyUp);
}

void CCameraFly::slide(float dx, float dy) {
    right = CVector3::cross(up, back);
    right.normalize();
    position = positionAtPress - (right * dx - up * dy);
}

void CCameraFly::read(TextReader& reader) {
    CCamera::read(reader);
    // The look-at point is recomputed from the angles, so they win over one read from the file.
    updateDirection();
    set(position, lookAt, flyUp);
}

void CCameraFly::readLine(const std::string& key, const std::string& line) {
    if (key == "UP") {
        scanVector(line, "UP=%f %f %f", flyUp);
    } else if (key == "ALPHA") {
        scanFloat(line, "ALPHA=%f", alpha);
    } else if (key == "BETA") {
        scanFloat(line, "BETA=%f", beta);
    } else {
        CCamera::readLine(key, line);
    }
}

void CCameraFly::write(std::ostream& out) {
    out << "CAMERA FLY\n";
    out << "ALPHA=" << alpha << '\n';
    out << "BETA=" << beta << '\n';
    writeVector(out, "POS=", position);
    writeVector(out, "LOOK AT=", lookAt);
    writeVector(out, "UP=", flyUp);
    out << "END CAMERA FLY\n";
}

}  // namespace zelvanor
