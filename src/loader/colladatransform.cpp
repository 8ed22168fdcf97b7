#include "loader/colladatransform.h"

#include <dae.h>
#include <dom/domAsset.h>
#include <dom/domCOLLADA.h>
#include <dom/domLookat.h>
#include <dom/domMatrix.h>
#include <dom/domRotate.h>
#include <dom/domScale.h>
#include <dom/domSkew.h>
#include <dom/domTranslate.h>

#include <cmath>
#include <cstring>

#include "engine/logger.h"
#include "math/mathutil.h"
#include "math/vec3.h"

namespace zelvanor {

namespace {

using namespace ColladaDOM141;
using math::Mat4;
using math::Vec3;

// Element i of a value list, 0 past its end: a short list reads as zeros, never out of bounds.
template <class List>
float at(const List& values, std::size_t i) {
    return i < values.getCount() ? static_cast<float>(values[i]) : 0.0f;
}

template <class List>
Vec3 vec3At(const List& values, std::size_t first) {
    return {at(values, first), at(values, first + 1), at(values, first + 2)};
}

Mat4 fromRows(const float rows[3][3]) {
    Mat4 m;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m.set(c, r, rows[r][c]);
    }
    return m;
}

Mat4 scaling(const Vec3& s) {
    Mat4 m;
    m.set(0, 0, s.x);
    m.set(1, 1, s.y);
    m.set(2, 2, s.z);
    return m;
}

// Right-handed turn by degrees about axis (Rodrigues); a zero axis turns nothing.
Mat4 rotation(Vec3 axis, float degrees) {
    if (axis.length() <= 0.0f) return Mat4();
    axis.normalize();
    const float radians = math::degreesToRadians(degrees);
    const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    const float rows[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                              {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                              {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    return fromRows(rows);
}

// Places a camera at eye looking at target with up roughly up: the camera looks along its -z.
Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    Vec3 forward = target;
    forward -= eye;
    const Vec3 side = forward.cross(up);
    if (forward.length() <= 0.0f || side.length() <= 0.0f) return Mat4::translation(eye);
    forward.normalize();
    const Vec3 right = side.normalized();
    const Vec3 trueUp = right.cross(forward);
    const float rows[3][3] = {{right.x, trueUp.x, -forward.x},
                              {right.y, trueUp.y, -forward.y},
                              {right.z, trueUp.z, -forward.z}};
    Mat4 m = fromRows(rows);
    m.set(3, 0, eye.x);
    m.set(3, 1, eye.y);
    m.set(3, 2, eye.z);
    return m;
}

// RenderMan's skew: points shift along the translation axis in proportion to their distance
// along the part of the rotation axis at right angles to it, so that the rotation axis turns by
// degrees towards the translation axis. An angle the axes cannot take gives the identity.
Mat4 skew(float degrees, Vec3 rotationAxis, Vec3 translationAxis) {
    if (rotationAxis.length() <= 0.0f || translationAxis.length() <= 0.0f) return Mat4();
    rotationAxis.normalize();
    translationAxis.normalize();
    const float along = rotationAxis.dot(translationAxis);
    Vec3 across = rotationAxis;
    across -= Vec3(translationAxis).scale(along);
    const float acrossLength = across.length();
    const float between = std::acos(std::fmax(-1.0f, std::fmin(1.0f, along)));
    const float angle = math::degreesToRadians(degrees);
    if (acrossLength <= 1e-6f || angle >= between ||
        angle <= between - math::degreesToRadians(180.0)) {
        return Mat4();
    }
    across /= acrossLength;
    const float shear = 1.0f / std::tan(between - angle) - along / acrossLength;
    Mat4 m;
    const float d[3] = {translationAxis.x, translationAxis.y, translationAxis.z};
    const float a[3] = {across.x, across.y, across.z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m.set(c, r, m.get(c, r) + shear * d[r] * a[c]);
    }
    return m;
}

// The matrix of one transform element; false for any other child of a node.
bool elementMatrix(daeElement& element, Mat4& m) {
    if (auto* matrix = daeSafeCast<domMatrix>(&element)) {
        // Row by row; a short list leaves the rest of the identity.
        const domFloat4x4& v = matrix->getValue();
        const std::size_t count = v.getCount() < 16 ? v.getCount() : 16;
        for (std::size_t i = 0; i < count; ++i) m.set(int(i % 4), int(i / 4), at(v, i));
    } else if (auto* move = daeSafeCast<domTranslate>(&element)) {
        m = Mat4::translation(vec3At(move->getValue(), 0));
    } else if (auto* turn = daeSafeCast<domRotate>(&element)) {
        m = rotation(vec3At(turn->getValue(), 0), at(turn->getValue(), 3));
    } else if (auto* size = daeSafeCast<domScale>(&element)) {
        m = scaling(vec3At(size->getValue(), 0));
    } else if (auto* look = daeSafeCast<domLookat>(&element)) {
        const domFloat3x3& v = look->getValue();
        m = lookAt(vec3At(v, 0), vec3At(v, 3), vec3At(v, 6));
    } else if (auto* shear = daeSafeCast<domSkew>(&element)) {
        const domFloat7& v = shear->getValue();
        m = skew(at(v, 0), vec3At(v, 1), vec3At(v, 4));
    } else {
        return false;
    }
    return true;
}

}  // namespace

Mat4 nodeMatrix(daeElement& node) {
    Mat4 placement;
    daeTArray<daeSmartRef<daeElement>> children = node.getChildren();
    for (std::size_t i = 0; i < children.getCount(); ++i) {
        Mat4 step;
        if (elementMatrix(*children[i], step)) placement.multiply(step);
    }
    return placement;
}

Mat4 documentMatrix(daeElement* root) {
    auto* collada = daeSafeCast<domCOLLADA>(root);
    const domAsset* asset = collada ? collada->getAsset().cast() : nullptr;
    Mat4 axes;
    if (asset && asset->getUp_axis()) {
        if (asset->getUp_axis()->getValue() == UPAXISTYPE_Z_UP) {
            const float zUp[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
            axes = fromRows(zUp);
        } else if (asset->getUp_axis()->getValue() == UPAXISTYPE_X_UP) {
            const float xUp[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
            axes = fromRows(xUp);
        }
    }
    if (asset && asset->getUnit()) {
        const float meter = static_cast<float>(asset->getUnit()->getMeter());
        if (std::isfinite(meter) && meter > 0.0f) {
            axes.multiply(scaling({meter, meter, meter}));
        } else {
            ZV_LOG(LOG_WARN, "SceneFactory: unit of %g metres ignored", double(meter));
        }
    }
    return axes;
}

}  // namespace zelvanor
