/*
 * Keeps an axis-aligned box and its centre in step while points, transforms and other boxes are
 * applied. calculate empties the box and grows it point by point, transform sends the moved
 * corners back through calculate, and merge widens the corners in place. These paths finish with
 * updateCenter, whereas writing through getMin or getMax moves a corner and leaves the centre
 * behind.
 */
#include "geometry/boundingbox.h"

#include <algorithm>

namespace zelvanor {
namespace geometry {

using math::Vec3;

namespace {

// Adding in double keeps the sum of two large floats from overflowing.
float midpoint(float a, float b) {
    return static_cast<float>((static_cast<double>(a) + static_cast<double>(b)) * 0.5);
}

}  // namespace

BoundingBox::BoundingBox() : points(3) {
    setEmpty();
    points[2] = Vec3();
}

// The corners are stored unsorted, so min must not exceed max on any axis.
BoundingBox::BoundingBox(const Vec3& min, const Vec3& max) : points{min, max, Vec3()} {
    updateCenter();
}

void BoundingBox::calculate(const render::AttributeList& input) {
    setEmpty();
    for (const Vec3& p : input) grow(p);
    updateCenter();
}

// All eight corners are needed because a rotation can make any of them the extreme one. The result
// is boxed again each time, so turns add up: two 45-degree turns about z take a box of ±1 in x and
// y to about ±1.414 and then ±2, while one 90-degree turn keeps ±1.
void BoundingBox::transform(math::ITransform* t) {
    if (t == nullptr) return;
    const Vec3 lo = points[0];
    const Vec3 hi = points[1];
    render::AttributeList corners = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
        {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
    };
    const math::Mat4* matrix = t->getMatrix();
    for (Vec3& corner : corners) matrix->transformPoint(corner);
    calculate(corners);
}

bool BoundingBox::intersects(const IBoundingVolume*) const {
    return true;
}

void BoundingBox::merge(const IBoundingVolume* other) {
    // Null or another type of volume leaves the corners unchanged.
    if (other != nullptr && other->isOfType(kType)) {
        const Vec3& otherMin = *other->getMin();
        const Vec3& otherMax = *other->getMax();
        Vec3& min = points[0];
        Vec3& max = points[1];
        min.set(std::min(min.x, otherMin.x), std::min(min.y, otherMin.y),
                std::min(min.z, otherMin.z));
        max.set(std::max(max.x, otherMax.x), std::max(max.y, otherMax.y),
                std::max(max.z, otherMax.z));
    }
    updateCenter();
}

bool BoundingBox::isOfType(int type) const {
    return type == kType;
}

std::string BoundingBox::getTypeName() const {
    return "BoundingBox";
}

// The corners are inverted, minimum above maximum, so the first point within the limit replaces
// both.
void BoundingBox::setEmpty() {
    points[0].set(kEmptyLimit, kEmptyLimit, kEmptyLimit);
    points[1].set(-kEmptyLimit, -kEmptyLimit, -kEmptyLimit);
}

void BoundingBox::grow(const Vec3& p) {
    Vec3& min = points[0];
    Vec3& max = points[1];
    // Both sides are tested separately, with no else, because the first point after setEmpty must
    // set minimum and maximum alike.
    if (p.x < min.x) min.x = p.x;
    if (p.x > max.x) max.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.y > max.y) max.y = p.y;
    if (p.z < min.z) min.z = p.z;
    if (p.z > max.z) max.z = p.z;
}

void BoundingBox::updateCenter() {
    const Vec3& min = points[0];
    const Vec3& max = points[1];
    points[2].set(midpoint(min.x, max.x), midpoint(min.y, max.y), midpoint(min.z, max.z));
}

}  // namespace geometry
}  // namespace zelvanor
