#pragma once

#include "intObject.h"
#include "math/mat4.h"

namespace zelvanor {

// A <matrix> as an engine matrix.
class intMatrix : public intObject {
public:
    const math::Mat4& getMatrix() const { return matrix; }

protected:
    void createFrom(daeElement&) override { matrix.setIdentity(); }
    void fromCOLLADA() override;

private:
    math::Mat4 matrix;
};

}  // namespace zelvanor
