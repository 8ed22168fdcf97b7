#pragma once

#include <memory>
#include <string>

#include "math/itransform.h"

namespace zelvanor {
namespace math {

// An owned matrix with post-multiplying translate, scale and compose. Rotation and scale
// setters are inert on purpose: loaders and cameras set whole matrices and rely on nothing
// else changing them.
class SimpleTransform : public ITransform {
public:
    SimpleTransform();
    SimpleTransform(const SimpleTransform&) = delete;
    SimpleTransform& operator=(const SimpleTransform&) = delete;
    ~SimpleTransform() override;

    Mat4* getMatrix() override;
    void setMatrix(Mat4* m) override;
    void setTranslation(const Vec3& t) override;
    void setTranslation(float x, float y, float z) override;
    const Vec3& getTranslation() override;
    void setRotation(float angle, const Vec3& axis) override;
    void setRotation(float angle, float x, float y, float z) override;
    float getRotationAngle() const override;
    Vec3* getRotationAxis() const override;
    void setScale(float s) override;
    float getScale() const override;
    void translate(const Vec3& t) override;
    void translate(float x, float y, float z) override;
    void rotate(float angle, Vec3 axis) override;
    void rotate(float angle, float x, float y, float z) override;
    void scale(float s) override;
    void compose(ITransform* other) override;
    void invert() override;
    void setIdentity() override;
    std::string getTypeName() const override;

private:
    std::unique_ptr<Mat4> matrix;
    Vec3 translation;
};

}  // namespace math
}  // namespace zelvanor
