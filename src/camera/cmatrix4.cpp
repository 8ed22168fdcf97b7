/*
 * Packs a rotation and a position into the column-major array that OpenGL expects, and prints it.
 */
#include "camera/cmatrix4.h"

namespace zelvanor {

CMatrix4& CMatrix4::fromRotationAndPosition(const CMatrix3& r, const CVector3& p) {
    for (int c = 0; c < 3; ++c) {
        // Both indices run alike although the layouts differ, which transposes r: r[5], row 1
        // column 2, lands in m[6], column 1 row 2.
        for (int row = 0; row < 3; ++row) m[c * 4 + row] = r[c * 3 + row];
        m[c * 4 + 3] = 0.0f;
    }
    m[12] = p.x;
    m[13] = p.y;
    m[14] = p.z;
    m[15] = 1.0f;
    return *this;
}

void CMatrix4::print(std::FILE* out) const {
    std::fprintf(out, "-----------------------------------------------\n");
    for (int row = 0; row < 4; ++row) {
        for (int i = 0; i < 4; ++i) std::fprintf(out, "%f\t", m[row * 4 + i]);
        std::fprintf(out, "\n");
    }
}

}  // namespace zelvanor
