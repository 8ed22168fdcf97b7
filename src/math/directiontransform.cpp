#include "math/directiontransform.h"

namespace zelvanor {
namespace math {

Mat4 directionMatrix(const Mat4& m) {
    // Element (row r, column c) of the upper 3x3.
    auto a = [&m](int r, int c) { return m.get(c, r); };
    // The cofactor matrix is det(m) times the inverse transpose; dividing by |det| alone keeps a
    // mirroring transform's normals facing out of the mirrored surface.
    float cofactor[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cofactor[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    }
    const float det =
        a(0, 0) * cofactor[0][0] + a(0, 1) * cofactor[0][1] + a(0, 2) * cofactor[0][2];
    const float sign = det < 0.0f ? -1.0f : 1.0f;
    Mat4 result;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) result.set(c, r, sign * cofactor[r][c]);
    }
    return result;
}

void transformDirections(const Mat4& m, Vec3* directions, std::size_t count) {
    const Mat4 turn = directionMatrix(m);
    for (std::size_t i = 0; i < count; ++i) {
        Vec3& d = directions[i];
        Vec3 turned(turn.get(0, 0) * d.x + turn.get(1, 0) * d.y + turn.get(2, 0) * d.z,
                    turn.get(0, 1) * d.x + turn.get(1, 1) * d.y + turn.get(2, 1) * d.z,
                    turn.get(0, 2) * d.x + turn.get(1, 2) * d.y + turn.get(2, 2) * d.z);
        const float length = turned.length();
        if (length > 0.0f) turned /= length;
        d = turned;
    }
}

}  // namespace math
}  // namespace zelvanor
