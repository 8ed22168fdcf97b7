/*
 * Checks how BoundingBox builds, grows and transforms its minimum, maximum and centre. The centre
 * is stored beside the two corners rather than worked out on reading, so most tests change the
 * corners in one way and then compare all three points. The expectations go through expectVec3,
 * which allows a small rounding error, and expectEmpty, which knows how a box around nothing
 * looks.
 */
#include "geometry/boundingbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "math/simpletransform.h"

namespace zelvanor {
namespace geometry {
namespace {

using math::Vec3;

constexpr float kLimit = 16777215.0f;

// A null pointer ends only this helper, before it is dereferenced; the calling test carries on
// with its next check.
void expectVec3(const Vec3& expected, const Vec3* actual) {
    ASSERT_NE(nullptr, actual);
    EXPECT_NEAR(expected.x, actual->x, 1e-5);
    EXPECT_NEAR(expected.y, actual->y, 1e-5);
    EXPECT_NEAR(expected.z, actual->z, 1e-5);
}

// An empty box is inside out, its minimum at +kLimit and its maximum at -kLimit, so the first
// point within the limits replaces both. The centre still comes out as 0, since the two limits
// cancel.
void expectEmpty(const BoundingBox& box) {
    expectVec3(Vec3(kLimit, kLimit, kLimit), box.getMin());
    expectVec3(Vec3(-kLimit, -kLimit, -kLimit), box.getMax());
    expectVec3(Vec3(0, 0, 0), box.getCenter());
}

// A volume of another kind, to check that merge only takes boxes.
class OtherVolume : public BoundingBox {
public:
    OtherVolume() : BoundingBox(Vec3(-100, -100, -100), Vec3(100, 100, 100)) {}
    // Answers false for type 0, the one a plain BoundingBox answers to, although the class derives
    // from it.
    bool isOfType(int type) const override { return type == 7; }
};

TEST(BoundingBoxTest, DefaultIsEmptyAndPointsAreMinMaxCentre) {
    BoundingBox box;
    expectEmpty(box);
    ASSERT_EQ(3u, box.getPoints().size());
    // The getters point into the list itself, at 0, 1 and 2. Writing through getPoints() therefore
    // changes what they show, which the test of merging another kind relies on.
    EXPECT_EQ(&box.getPoints()[0], box.getMin());
    EXPECT_EQ(&box.getPoints()[1], box.getMax());
    EXPECT_EQ(&box.getPoints()[2], box.getCenter());
    EXPECT_EQ("BoundingBox", box.getTypeName());
    EXPECT_TRUE(box.isOfType(0));
    EXPECT_FALSE(box.isOfType(1));
}

TEST(BoundingBoxTest, CornersConstructorComputesCentre) {
    const BoundingBox box(Vec3(-1, 0, 2), Vec3(3, 4, 2));
    expectVec3(Vec3(-1, 0, 2), box.getMin());
    expectVec3(Vec3(3, 4, 2), box.getMax());
    expectVec3(Vec3(1, 2, 2), box.getCenter());

    const BoundingBox copy(box);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(copy.getPoints()[i].equals(box.getPoints()[i], 0));

    // min + max overflows a float here; the centre is summed in double.
    const BoundingBox huge(Vec3(3e38f, -3e38f, 2e38f), Vec3(3e38f, -3e38f, 3e38f));
    EXPECT_EQ(3e38f, huge.getCenter()->x);
    EXPECT_EQ(-3e38f, huge.getCenter()->y);
    // Float ends near 3.4e38, so 2e38 + 3e38 = 5e38 would become infinite; halved before the
    // return to float it is 2.5e38 and fits.
    EXPECT_EQ(2.5e38f, huge.getCenter()->z);
}

TEST(BoundingBoxTest, Calculate) {
    struct Case {
        std::vector<Vec3> points;
        Vec3 min, max, centre;
    };
    const Case cases[] = {
        {{{1, 2, 3}}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        {{{1, -2, 3}, {-4, 5, 0}, {2, 0, -6}}, {-4, -2, -6}, {2, 5, 3}, {-1, 1.5f, -1.5f}},
        // Decreasing points must still raise the maximum on the first one.
        {{{3, 3, 3}, {2, 2, 2}, {1, 1, 1}}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points.size() << " points");
        // The box starts larger than the points of any case, so calculate must forget the old
        // bounds; merely growing them would leave ±50 behind.
        BoundingBox box(Vec3(-50, -50, -50), Vec3(50, 50, 50));
        box.calculate(c.points);
        expectVec3(c.min, box.getMin());
        expectVec3(c.max, box.getMax());
        expectVec3(c.centre, box.getCenter());
    }
}

TEST(BoundingBoxTest, CalculateOverNoPointsResetsToEmpty) {
    BoundingBox box(Vec3(1, 1, 1), Vec3(2, 2, 2));
    box.calculate({});
    expectEmpty(box);
}

TEST(BoundingBoxTest, MergeEnclosesBothBoxes) {
    BoundingBox empty;
    const BoundingBox unit(Vec3(0, 0, 0), Vec3(1, 1, 1));
    // Any ordinary corner beats the inverted limits: the smaller of kLimit and 0 is 0, the larger
    // of -kLimit and 1 is 1, so the empty box takes over the other's bounds.
    empty.merge(&unit);
    expectVec3(Vec3(0, 0, 0), empty.getMin());
    expectVec3(Vec3(1, 1, 1), empty.getMax());
    expectVec3(Vec3(0.5f, 0.5f, 0.5f), empty.getCenter());

    BoundingBox box(Vec3(0, 0, 0), Vec3(2, 2, 2));
    const BoundingBox other(Vec3(1, -3, 1), Vec3(4, 1, 1.5f));
    box.merge(&other);
    expectVec3(Vec3(0, -3, 0), box.getMin());
    expectVec3(Vec3(4, 2, 2), box.getMax());
    expectVec3(Vec3(2, -0.5f, 1), box.getCenter());
}

TEST(BoundingBoxTest, MergeWithAnotherKindOnlyRecomputesCentre) {
    BoundingBox box(Vec3(0, 0, 0), Vec3(2, 2, 2));
    // Moves the maximum behind the box's back, which leaves the centre at the old (1, 1, 1).
    // Ending at (2, 2, 2) proves that merge recomputed it, while a maximum still at 4 proves that
    // the ±100 of the other volume was ignored.
    box.getPoints()[1] = Vec3(4, 4, 4);
    const OtherVolume other;
    box.merge(&other);
    expectVec3(Vec3(0, 0, 0), box.getMin());
    expectVec3(Vec3(4, 4, 4), box.getMax());
    expectVec3(Vec3(2, 2, 2), box.getCenter());
}

TEST(BoundingBoxTest, TransformByQuarterPiAboutYWidensXAndZ) {
    math::SimpleTransform rotation;
    math::Mat4* m = rotation.getMatrix();
    const float c = std::cos(static_cast<float>(M_PI / 4));
    const float s = std::sin(static_cast<float>(M_PI / 4));
    // The first argument of set picks the input axis and the second the output axis, so x' = c·x +
    // s·z and z' = -s·x + c·z. The corner with x = z = 1 lands at x' = c + s = √2, the new
    // maximum.
    m->set(0, 0, c);
    m->set(2, 0, s);
    m->set(0, 2, -s);
    m->set(2, 2, c);

    BoundingBox box(Vec3(-1, -1, -1), Vec3(1, 1, 1));
    box.transform(&rotation);
    const float r = std::sqrt(2.0f);
    expectVec3(Vec3(-r, -1, -r), box.getMin());
    expectVec3(Vec3(r, 1, r), box.getMax());
    expectVec3(Vec3(0, 0, 0), box.getCenter());
}

TEST(BoundingBoxTest, TransformByMoveAndScale) {
    math::SimpleTransform t;
    t.translate(10, 0, -5);
    t.scale(2);
    BoundingBox box(Vec3(0, 1, 2), Vec3(1, 3, 4));
    // The scale applies to the corners before the move: x runs from 0·2 + 10 = 10 to 1·2 + 10 =
    // 12, and z starts at 2·2 - 5 = -1. Had the move been scaled as well, x would start at 20.
    box.transform(&t);
    expectVec3(Vec3(10, 2, -1), box.getMin());
    expectVec3(Vec3(12, 6, 3), box.getMax());
    expectVec3(Vec3(11, 4, 1), box.getCenter());
}

// Projecting onto x with weights of sign (sx, sy, sz) makes exactly one corner of the unit box the
// largest, so every corner must be among those transformed.
TEST(BoundingBoxTest, TransformVisitsEveryCorner) {
    for (int signs = 0; signs < 8; ++signs) {
        const float weights[3] = {signs & 1 ? 1.0f : -1.0f, signs & 2 ? 1.0f : -1.0f,
                                  signs & 4 ? 1.0f : -1.0f};
        math::SimpleTransform projection;
        for (int axis = 0; axis < 3; ++axis) projection.getMatrix()->set(axis, 0, weights[axis]);
        BoundingBox box(Vec3(0, 0, 0), Vec3(1, 1, 1));
        box.transform(&projection);
        float largest = 0;
        // The largest x takes 1 on each axis with a positive weight and 0 on the others. For signs
        // = 5 the weights are 1, -1, 1, so corner (1, 0, 1) gives 2; the smallest, from (0, 1, 0),
        // is -1 = 2 - 3.
        for (float w : weights) largest += w > 0 ? w : 0;
        EXPECT_FLOAT_EQ(largest, box.getMax()->x) << "signs " << signs;
        EXPECT_FLOAT_EQ(largest - 3, box.getMin()->x) << "signs " << signs;
    }
}

TEST(BoundingBoxTest, IntersectsAnything) {
    const BoundingBox a(Vec3(0, 0, 0), Vec3(1, 1, 1));
    const BoundingBox farAway(Vec3(100, 100, 100), Vec3(101, 101, 101));
    EXPECT_TRUE(a.intersects(&farAway));
    EXPECT_TRUE(a.intersects(&a));
}

TEST(BoundingBoxTest, UsableThroughTheInterface) {
    std::unique_ptr<IBoundingVolume> volume(new BoundingBox());
    volume->calculate({{1, 1, 1}, {3, 5, 7}});
    expectVec3(Vec3(2, 3, 4), volume->getCenter());
}

}  // namespace
}  // namespace geometry
}  // namespace zelvanor
