#pragma once

#include <string>
#include <vector>

#include "math/itransform.h"
#include "math/vec3.h"
#include "render/vertexdata.h"

namespace zelvanor {
namespace geometry {

// World-space extent of a scene object, used for spatial sorting, physics bounds and culling.
class IBoundingVolume {
public:
    virtual void calculate(const render::AttributeList& points) = 0;
    virtual void transform(math::ITransform* t) = 0;
    virtual bool intersects(const IBoundingVolume* other) const = 0;
    virtual void merge(const IBoundingVolume* other) = 0;
    virtual bool isOfType(int type) const = 0;
    virtual std::string getTypeName() const = 0;
    // The stored points (for a box: minimum, maximum, centre), for reading and writing.
    virtual std::vector<math::Vec3>& getPoints() = 0;
    virtual const std::vector<math::Vec3>& getPoints() const = 0;
    virtual math::Vec3* getMin() = 0;
    virtual const math::Vec3* getMin() const = 0;
    virtual math::Vec3* getMax() = 0;
    virtual const math::Vec3* getMax() const = 0;
    virtual math::Vec3* getCenter() = 0;
    virtual const math::Vec3* getCenter() const = 0;
    virtual ~IBoundingVolume() = default;
};

}  // namespace geometry
}  // namespace zelvanor
