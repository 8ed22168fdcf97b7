/*
 * Turns an eye, a point looked at and an up vector into three perpendicular unit axes and the two
 * matrices built from them. The setters store their vector and then run computeFrame, so axes and
 * matrices follow at once. Reading a section goes line by line through the virtual readLine, which
 * lets a derived camera add its own keys while sharing the loop and the end check.
 */
#include "camera/ccamera.h"

#include <cmath>
#include <cstdio>

#include "camera/viewdevice.h"
#include "engine/textreader.h"

namespace zelvanor {

// OpenGL multiplies on the right, so the translation issued last reaches a vertex first: the eye
// moves to the origin, then the world turns around it.
void CCamera::applyView() const {
    viewDevice().multiplyMatrix(rotation.data());
    viewDevice().translate(-position.x, -position.y, -position.z);
}

// Not const, because it rebuilds the stored frame from the current axes and position before
// handing it to the driver.
void CCamera::applyFrame() {
    CMatrix3 rows;
    rows.fromVectors(right, up, back, true);
    frame.fromRotationAndPosition(rows, position);
    viewDevice().multiplyMatrix(frame.data());
}

CCamera::CCamera() {
    set(CVector3(0, 0, 3.5f), CVector3(0, 0, 0), CVector3(0, 1, 0));
}

CCamera::CCamera(float px, float py, float pz, float lx, float ly, float lz, float ux, float uy,
                 float uz) {
    set(px, py, pz, lx, ly, lz, ux, uy, uz);
}

CCamera::CCamera(const CVector3& p, const CVector3& l, const CVector3& u) {
    set(p, l, u);
}

const CMatrix4& CCamera::set(const CVector3& p, const CVector3& l, const CVector3& u) {
    position = p;
    lookAt = l;
    up = u;
    computeFrame();
    return frame;
}

const CMatrix4& CCamera::set(float px, float py, float pz, float lx, float ly, float lz, float ux,
                             float uy, float uz) {
    return set(CVector3(px, py, pz), CVector3(lx, ly, lz), CVector3(ux, uy, uz));
}

// Needs an eye apart from the point looked at and an up vector not parallel to the view; otherwise
// a zero vector would be normalized. For eye (0, 0, 3.5), target (0, 0, 0) and up (0, 1, 0), back
// is (0, 0, 1) and right is (1, 0, 0).
void CCamera::computeFrame() {
    back = position - lookAt;
    back.normalize();
    right = CVector3::cross(up, back);
    // Replaces the caller's up with one perpendicular to back and right, so later calls start from
    // the straightened vector.
    up = CVector3::cross(back, right);
    right.normalize();
    up.normalize();

    CMatrix3 basis;
    basis.fromVectors(right, up, back, false);
    CMatrix3 inverse = basis.inverse();

    rotation = CMatrix4();
    const CVector3* rows[3] = {&right, &up, &back};
    for (int r = 0; r < 3; ++r) {
        // OpenGL stores matrices by column, so entries r, 4 + r and 8 + r form row r. Axes laid
        // out as rows give the transpose, which for unit perpendicular axes is the inverse
        // rotation: world to camera.
        rotation[r] = rows[r]->x;
        rotation[4 + r] = rows[r]->y;
        rotation[8 + r] = rows[r]->z;
    }
    frame.fromRotationAndPosition(inverse, position);
}

void CCamera::setPosition(const CVector3& p) {
    position = p;
    computeFrame();
}

void CCamera::setLookAt(const CVector3& l) {
    if ((position - l).length() <= 0.01f) return;
    lookAt = l;
    computeFrame();
}

void CCamera::setUp(const CVector3& u) {
    up = u;
    computeFrame();
}

// The plain camera ignores the mouse; CCameraExplore overrides these handlers.
void CCamera::mouseDown(int, int, int) {}

void CCamera::mouseUp() {}

void CCamera::mouseMove(int, int) {}

void CCamera::read(std::istream& in) {
    TextReader reader(in, "stream");
    read(reader);
}

// Changes only the stored vectors; the matrices follow at the next call that runs computeFrame.
// Input that ends before the end line is reported, and the lines read so far stay in effect.
void CCamera::read(TextReader& reader) {
    const std::string end = "END " + sectionName();
    std::string line;
    while (reader.next(line)) {
        if (line == end) return;
        readLine(TextReader::keyOf(line), line);
    }
    reader.reportTruncation(sectionName());
}

void CCamera::readLine(const std::string& key, const std::string& line) {
    if (key == "POS") {
        scanVector(line, "POS=%f %f %f", position);
    } else if (key == "LOOK AT") {
        scanVector(line, "LOOK AT=%f %f %f", lookAt);
    } else if (key == "UP") {
        scanVector(line, "UP=%f %f %f", up);
    }
}

// Writes up as computeFrame straightened it, which may differ from the vector first given.
void CCamera::write(std::ostream& out) {
    out << "CAMERA\n";
    writeVector(out, "POS=", position);
    writeVector(out, "LOOK AT=", lookAt);
    writeVector(out, "UP=", up);
    out << "END CAMERA\n";
}

// A NaN or an infinity would spread through the frame into every matrix and the view, so such a
// line is skipped like an unreadable one.
void CCamera::scanVector(const std::string& line, const char* pattern, CVector3& target) {
    float x, y, z;
    if (std::sscanf(line.c_str(), pattern, &x, &y, &z) != 3) return;
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) target.set(x, y, z);
}

void CCamera::scanFloat(const std::string& line, const char* pattern, float& target) {
    float value;
    if (std::sscanf(line.c_str(), pattern, &value) == 1 && std::isfinite(value)) target = value;
}

void CCamera::writeVector(std::ostream& out, const char* key, const CVector3& v) {
    out << key << v.x << ' ' << v.y << ' ' << v.z << '\n';
}

}  // namespace zelvanor
