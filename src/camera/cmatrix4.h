#pragma once

#include <cstdio>

#include "camera/cmatrix3.h"
#include "camera/cvector3.h"

namespace zelvanor {

// 4x4 matrix of the navigation cameras, column-major as OpenGL takes it.
class CMatrix4 {
public:
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    CMatrix4() = default;

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    const float* data() const { return m; }

    // Row c of r becomes column c; p becomes the translation column.
    CMatrix4& fromRotationAndPosition(const CMatrix3& r, const CVector3& p);
    void print(std::FILE* out = stdout) const;
};

}  // namespace zelvanor
