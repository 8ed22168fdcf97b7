/*
 * Builds 3x3 matrices from vectors and inverts them by dividing the adjugate by the determinant,
 * all on the row-major array m.
 */
#include "camera/cmatrix3.h"

namespace zelvanor {

// The z of b, for example, goes to m[5] when the vectors are rows and to m[7] when they are
// columns.
void CMatrix3::fromVectors(const CVector3& a, const CVector3& b, const CVector3& c, bool asRows) {
    const CVector3* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        float comps[3] = {v[i]->x, v[i]->y, v[i]->z};
        for (int j = 0; j < 3; ++j) {
            if (asRows) {
                m[i * 3 + j] = comps[j];
            } else {
                m[j * 3 + i] = comps[j];
            }
        }
    }
}

float CMatrix3::determinant() const {
    return m[0] * (m[4] * m[8] - m[7] * m[5]) + m[1] * (m[5] * m[6] - m[8] * m[3]) +
           m[2] * (m[7] * m[3] - m[4] * m[6]);
}

// The cofactors are stored already transposed, so this matrix times the result is the determinant
// times the identity.
CMatrix3 CMatrix3::adjugate() const {
    CMatrix3 a;
    a.m[0] = m[4] * m[8] - m[5] * m[7];
    a.m[1] = m[2] * m[7] - m[1] * m[8];
    a.m[2] = m[1] * m[5] - m[2] * m[4];
    a.m[3] = m[5] * m[6] - m[3] * m[8];
    a.m[4] = m[0] * m[8] - m[2] * m[6];
    a.m[5] = m[2] * m[3] - m[0] * m[5];
    a.m[6] = m[3] * m[7] - m[4] * m[6];
    a.m[7] = m[1] * m[6] - m[0] * m[7];
    a.m[8] = m[0] * m[4] - m[1] * m[3];
    return a;
}

CMatrix3 CMatrix3::inverse() const {
    float det = determinant();
    // Only an exact 0 is caught; a tiny determinant still divides and gives very large entries.
    if (det == 0.0f) return CMatrix3();
    CMatrix3 inv = adjugate();
    for (float& e : inv.m) e /= det;
    return inv;
}

void CMatrix3::print(std::FILE* out) const {
    std::fprintf(out, "-----------------------------------------------\n");
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) std::fprintf(out, "%f\t", m[i * 3 + j]);
        std::fprintf(out, "\n");
    }
}

}  // namespace zelvanor
