#pragma once

#include <string>

#include "math/mat4.h"
#include "math/vec3.h"

namespace zelvanor {
namespace math {

// Placement of a scene object, or a camera's view or projection, held as one matrix.
class ITransform {
public:
    // The owned matrix itself; callers may write its elements.
    virtual Mat4* getMatrix() = 0;
    // Takes ownership of m and destroys the matrix held before.
    virtual void setMatrix(Mat4* m) = 0;
    virtual void setTranslation(const Vec3& t) = 0;
    virtual void setTranslation(float x, float y, float z) = 0;
    virtual const Vec3& getTranslation() = 0;
    virtual void setRotation(float angle, const Vec3& axis) = 0;
    virtual void setRotation(float angle, float x, float y, float z) = 0;
    virtual float getRotationAngle() const = 0;
    // A new vector owned by the caller.
    virtual Vec3* getRotationAxis() const = 0;
    virtual void setScale(float s) = 0;
    virtual float getScale() const = 0;
    // The building operations multiply on the right: the one called last acts first on a point.
    virtual void translate(const Vec3& t) = 0;
    virtual void translate(float x, float y, float z) = 0;
    virtual void rotate(float angle, Vec3 axis) = 0;
    virtual void rotate(float angle, float x, float y, float z) = 0;
    virtual void scale(float s) = 0;
    virtual void compose(ITransform* other) = 0;
    virtual void invert() = 0;
    virtual void setIdentity() = 0;
    virtual std::string getTypeName() const = 0;
    virtual ~ITransform() = default;
};

}  // namespace math
}  // namespace zelvanor
