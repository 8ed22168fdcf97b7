#include "math/simpletransform.h"

namespace zelvanor {
namespace math {

SimpleTransform::SimpleTransform() : matrix(new Mat4()) {}

SimpleTransform::~SimpleTransform() = default;

Mat4* SimpleTransform::getMatrix() {
    return matrix.get();
}

void SimpleTransform::setMatrix(Mat4* m) {
    // Handing back the matrix already held must not destroy it, and the transform always keeps
    // a matrix so that every other operation stays safe.
    if (m == matrix.get()) return;
    matrix.reset(m != nullptr ? m : new Mat4());
}

void SimpleTransform::setTranslation(const Vec3& t) {
    setTranslation(t.x, t.y, t.z);
}

void SimpleTransform::setTranslation(float x, float y, float z) {
    translation.set(x, y, z);
    matrix->set(3, 0, x);
    matrix->set(3, 1, y);
    matrix->set(3, 2, z);
}

const Vec3& SimpleTransform::getTranslation() {
    // The matrix may have been written directly, so the cache is refreshed on every read.
    translation.set(matrix->get(3, 0), matrix->get(3, 1), matrix->get(3, 2));
    return translation;
}

void SimpleTransform::setRotation(float, const Vec3&) {}

void SimpleTransform::setRotation(float, float, float, float) {}

float SimpleTransform::getRotationAngle() const {
    return 0.0f;
}

Vec3* SimpleTransform::getRotationAxis() const {
    return new Vec3();
}

void SimpleTransform::setScale(float) {}

float SimpleTransform::getScale() const {
    return 0.0f;
}

void SimpleTransform::translate(const Vec3& t) {
    translate(t.x, t.y, t.z);
}

void SimpleTransform::translate(float x, float y, float z) {
    Mat4 t;
    t.set(3, 0, x);
    t.set(3, 1, y);
    t.set(3, 2, z);
    matrix->multiply(t);
}

void SimpleTransform::rotate(float angle, Vec3 axis) {
    rotate(angle, axis.x, axis.y, axis.z);
}

void SimpleTransform::rotate(float, float, float, float) {}

void SimpleTransform::scale(float s) {
    Mat4 scaling;
    scaling.set(0, 0, s);
    scaling.set(1, 1, s);
    scaling.set(2, 2, s);
    matrix->multiply(scaling);
}

void SimpleTransform::compose(ITransform* other) {
    if (other == nullptr) return;
    matrix->multiply(*other->getMatrix());
}

void SimpleTransform::invert() {
    matrix->invert();
}

void SimpleTransform::setIdentity() {
    matrix->setIdentity();
}

std::string SimpleTransform::getTypeName() const {
    return "SimpleTransform";
}

}  // namespace math
}  // namespace zelvanor
