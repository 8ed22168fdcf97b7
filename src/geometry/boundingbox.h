#pragma once

#include <string>
#include <vector>

#include "geometry/iboundingvolume.h"

namespace zelvanor {
namespace geometry {

// Axis-aligned box kept as three points: 0 = minimum, 1 = maximum, 2 = centre.
class BoundingBox : public IBoundingVolume {
public:
    // Type number answered by isOfType.
    static constexpr int kType = 0;
    // Corner value of the empty box; 2^24 - 1 is exact as a float and bounds the world.
    static constexpr float kEmptyLimit = 16777215.0f;

    // The empty box, centred at the origin.
    BoundingBox();
    BoundingBox(const math::Vec3& min, const math::Vec3& max);
    BoundingBox(const BoundingBox& other) = default;
    BoundingBox& operator=(const BoundingBox& other) = default;
    ~BoundingBox() override = default;

    void calculate(const render::AttributeList& points) override;
    // The axis-aligned box of the eight transformed corners.
    void transform(math::ITransform* t) override;
    // A box answers true for any volume.
    bool intersects(const IBoundingVolume* other) const override;
    void merge(const IBoundingVolume* other) override;
    bool isOfType(int type) const override;
    std::string getTypeName() const override;
    std::vector<math::Vec3>& getPoints() override { return points; }
    const std::vector<math::Vec3>& getPoints() const override { return points; }
    math::Vec3* getMin() override { return &points[0]; }
    const math::Vec3* getMin() const override { return &points[0]; }
    math::Vec3* getMax() override { return &points[1]; }
    const math::Vec3* getMax() const override { return &points[1]; }
    math::Vec3* getCenter() override { return &points[2]; }
    const math::Vec3* getCenter() const override { return &points[2]; }

private:
    void setEmpty();
    void grow(const math::Vec3& p);
    void updateCenter();

    std::vector<math::Vec3> points;
};

}  // namespace geometry
}  // namespace zelvanor
