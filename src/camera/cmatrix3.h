#pragma once

#include <cstdio>

#include "camera/cvector3.h"

namespace zelvanor {

// 3x3 matrix of the navigation cameras, row-major: row i, column j at index i * 3 + j.
class CMatrix3 {
public:
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    CMatrix3() = default;

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }

    // asRows true: a, b, c become rows 0, 1, 2; false: columns 0, 1, 2.
    void fromVectors(const CVector3& a, const CVector3& b, const CVector3& c, bool asRows);
    float determinant() const;
    CMatrix3 adjugate() const;
    // A singular matrix has no inverse; it yields the identity rather than infinities.
    CMatrix3 inverse() const;
    void print(std::FILE* out = stdout) const;
};

}  // namespace zelvanor
