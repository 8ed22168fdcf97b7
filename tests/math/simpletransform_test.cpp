/*
 * Checks a transform through the matrix it holds: the tests build it up with translate, scale,
 * compose and invert, then read the translation or push points through transformed(). That matrix
 * is the shared state, so values written through getMatrix() show up in getTranslation(). Building
 * steps multiply on the right, which makes their order matter. Whole matrices are compared with
 * tolerance 0, while vectors may differ by float rounding.
 */
#include "math/simpletransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zelvanor {
namespace math {
namespace {

Vec3 transformed(ITransform& t, Vec3 p) {
    t.getMatrix()->transformPoint(p);
    return p;
}

void expectVec3(const Vec3& expected, const Vec3& actual) {
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.z, actual.z);
}

TEST(SimpleTransformTest, StartsAsIdentity) {
    SimpleTransform t;
    EXPECT_TRUE(t.getMatrix()->equals(Mat4(), 0));
    expectVec3(Vec3(), t.getTranslation());
    EXPECT_EQ("SimpleTransform", t.getTypeName());
}

TEST(SimpleTransformTest, SetTranslationKeepsRotation) {
    SimpleTransform t;
    Mat4* m = t.getMatrix();
    // The first index of set() is the column and the second the row. These four values make a
    // quarter turn about z, which sends (1, 0, 0) to (0, 1, 0).
    m->set(0, 0, 0);
    m->set(1, 0, -1);
    m->set(0, 1, 1);
    m->set(1, 1, 0);
    // A stale x translation of 9 shows that setTranslation replaces the old value: the result must
    // be 1, not 10.
    m->set(3, 0, 9);
    const Mat4 before = *m;

    t.setTranslation(1, 2, 3);
    expectVec3(Vec3(1, 2, 3), t.getTranslation());
    Mat4 expected = before;
    expected.set(3, 0, 1);
    expected.set(3, 1, 2);
    expected.set(3, 2, 3);
    EXPECT_TRUE(m->equals(expected, 0));

    t.setTranslation(Vec3(-1, 0, 5));
    expectVec3(Vec3(-1, 0, 5), t.getTranslation());
    // The turn gives (0, 1, 0), and adding the translation (-1, 0, 5) gives (-1, 1, 5).
    expectVec3(Vec3(-1, 1, 5), transformed(t, Vec3(1, 0, 0)));
}

TEST(SimpleTransformTest, TranslationIsReadBackFromTheMatrix) {
    SimpleTransform t;
    t.setTranslation(1, 1, 1);
    float* data = t.getMatrix()->data();
    // Elements 12 to 14 are column 3, rows 0 to 2, because the data is laid out column by column.
    data[12] = 4;
    data[13] = 5;
    data[14] = 6;
    expectVec3(Vec3(4, 5, 6), t.getTranslation());

    t.setIdentity();
    EXPECT_TRUE(t.getMatrix()->equals(Mat4(), 0));
    expectVec3(Vec3(), t.getTranslation());
}

TEST(SimpleTransformTest, LastBuildingStepActsFirst) {
    SimpleTransform scaleThenTranslate;
    scaleThenTranslate.scale(2);
    scaleThenTranslate.translate(1, 0, 0);
    expectVec3(Vec3(2, 0, 0), transformed(scaleThenTranslate, Vec3()));
    // The point is moved first, to (2, 1, 1), and then doubled to (4, 2, 2).
    expectVec3(Vec3(4, 2, 2), transformed(scaleThenTranslate, Vec3(1, 1, 1)));

    SimpleTransform translateThenScale;
    translateThenScale.translate(Vec3(1, 0, 0));
    translateThenScale.scale(2);
    expectVec3(Vec3(1, 0, 0), transformed(translateThenScale, Vec3()));
    // Here the point is doubled first, to (2, 2, 2), and then moved by 1 in x.
    expectVec3(Vec3(3, 2, 2), transformed(translateThenScale, Vec3(1, 1, 1)));
}

TEST(SimpleTransformTest, ComposeMultipliesOnTheRight) {
    SimpleTransform lift;
    lift.translate(0, 5, 0);

    SimpleTransform plain;
    plain.compose(&lift);
    expectVec3(Vec3(0, 5, 0), plain.getTranslation());

    SimpleTransform scaled;
    scaled.scale(2);
    scaled.compose(&lift);
    // The scale already in place acts on the composed translation, so 5 becomes 10.
    expectVec3(Vec3(0, 10, 0), scaled.getTranslation());

    // The argument is also the target, so the product must not read elements it has already
    // overwritten; 5 + 5 gives 10.
    lift.compose(&lift);
    expectVec3(Vec3(0, 10, 0), lift.getTranslation());
}

TEST(SimpleTransformTest, ComposeDoesNotChangeTheOther) {
    SimpleTransform other;
    other.translate(0, 5, 0);
    const Mat4 before = *other.getMatrix();
    SimpleTransform t;
    t.scale(3);
    t.compose(&other);
    EXPECT_TRUE(other.getMatrix()->equals(before, 0));
}

TEST(SimpleTransformTest, Invert) {
    SimpleTransform t;
    t.translate(1, 2, 3);
    t.scale(2);
    t.invert();
    expectVec3(Vec3(0, 0, 0), transformed(t, Vec3(1, 2, 3)));
    // The forward map is 2p + (1, 2, 3), so the inverse takes (2, 2, 3) to ((2 - 1) / 2, 0, 0).
    expectVec3(Vec3(0.5f, 0, 0), transformed(t, Vec3(2, 2, 3)));

    SimpleTransform singular;
    singular.scale(0);
    // A scale of 0 has no inverse; the result is then the identity, not the unchanged matrix.
    singular.invert();
    EXPECT_TRUE(singular.getMatrix()->equals(Mat4(), 0));
}

TEST(SimpleTransformTest, RotationAndScaleSettersAreInert) {
    SimpleTransform t;
    t.translate(1, 2, 3);
    const Mat4 before = *t.getMatrix();
    t.rotate(1.0f, Vec3(0, 1, 0));
    t.rotate(1.0f, 1, 0, 0);
    t.setRotation(2.0f, Vec3(0, 0, 1));
    t.setRotation(2.0f, 0, 1, 0);
    t.setScale(5);
    EXPECT_TRUE(t.getMatrix()->equals(before, 0));
    EXPECT_EQ(0.0f, t.getRotationAngle());
    EXPECT_EQ(0.0f, t.getScale());
    // The axis comes back as a heap object that the caller must delete.
    std::unique_ptr<Vec3> axis(t.getRotationAxis());
    expectVec3(Vec3(), *axis);
}

TEST(SimpleTransformTest, SetMatrixTakesOwnership) {
    std::unique_ptr<ITransform> t(new SimpleTransform());
    Mat4* m = new Mat4();
    m->set(3, 2, 7);
    t->setMatrix(m);
    EXPECT_EQ(m, t->getMatrix());
    expectVec3(Vec3(0, 0, 7), t->getTranslation());
    // Destroying t through the interface releases m (checked by the sanitizer build).
}

TEST(SimpleTransformTest, SetMatrixWithTheHeldOrNoMatrixStaysUsable) {
    SimpleTransform t;
    t.translate(1, 2, 3);
    // Handing back the held pointer must not free it first, or the transform would keep a dangling
    // matrix.
    t.setMatrix(t.getMatrix());
    expectVec3(Vec3(1, 2, 3), t.getTranslation());

    // Null resets the transform to an identity matrix, so getMatrix() still has something to
    // return and later steps still work.
    t.setMatrix(nullptr);
    ASSERT_NE(nullptr, t.getMatrix());
    EXPECT_TRUE(t.getMatrix()->equals(Mat4(), 0));
    t.translate(1, 0, 0);
    expectVec3(Vec3(1, 0, 0), t.getTranslation());
}

}  // namespace
}  // namespace math
}  // namespace zelvanor
