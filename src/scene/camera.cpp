/*
 * Keeps an eye position with its axes and derives the projection, view, inverse view and combined
 * matrices from them. Asking for the projection or the view rebuilds it from the current fields;
 * the combined matrix multiplies what those two last held, so request both before it. While
 * walking, the object's transform places the eye; otherwise the position field does and is copied
 * into the transform.
 */
#include "scene/camera.h"

#include <cmath>

#include "geometry/boundingbox.h"
#include "math/mathutil.h"

namespace zelvanor {
namespace scene {

namespace {
// How far the eye rides above the point the physics world moves while walking.
constexpr double kWalkingEyeLift = 0.85;
constexpr float kBodyReferenceLift = 0.5f;
}  // namespace

Camera::Camera(const std::string& name)
    : ownBox(new geometry::BoundingBox()),
      projection(new math::SimpleTransform()),
      view(new math::SimpleTransform()),
      inverseView(new math::SimpleTransform()),
      viewProjection(new math::SimpleTransform()),
      cameraName(name) {
    // setCamera and updateView use the transform without a null check, so one must exist from the
    // start. The base class owns it, which is why the destructor leaves it out.
    setTransform(new math::SimpleTransform());
}

Camera::~Camera() {
    delete ownBox;
    delete projection;
    delete view;
    delete inverseView;
    delete viewProjection;
}

void Camera::setCamera(math::Vec3 newPosition, math::Vec3 newDirection, math::Vec3 newUp) {
    position = newPosition;
    if (walking) position.y = static_cast<float>(position.y + kWalkingEyeLift);
    direction = newDirection.normalized();
    up = newUp.normalized();
    right = direction.cross(up).normalized();
    // Recomputed from the other two axes, so that all three are perpendicular even when newUp was
    // tilted towards the direction.
    up = right.cross(direction).normalized();
    // While walking, the transform holds the body's place; storing the lifted eye there would
    // raise the camera again on every view request.
    if (!walking) getTransform()->setTranslation(position);
}

void Camera::setUp(float x, float y, float z) {
    up.set(x, y, z);
    up.normalize();
}

void Camera::setUp(const math::Vec3& value) {
    up = value;
    up.normalize();
}

void Camera::setPerspective(float fovDegrees, float near, float far) {
    float t = std::tan(math::degreesToRadians(fovDegrees * 0.5f));
    // Without a viewport, or with a collapsed one, a square view is assumed instead of dividing
    // by nothing.
    float aspect = 1.0f;
    if (viewport && viewport->getSize().y != 0.0f)
        aspect = viewport->getSize().x / viewport->getSize().y;
    if (!projection) projection = new math::SimpleTransform();
    math::Mat4& m = *projection->getMatrix();
    // The first index is the column. A 90 degree field of view gives t = 1, so at aspect 2 x
    // scales by 0.5 and y by 1.
    m.set(0, 0, (1.0f / t) / aspect);
    m.set(1, 1, 1.0f / t);
    // Maps the near plane to -1 and the far plane to 1 after the division by w = -z. Near 1 and
    // far 3 give -2 here and -3 below: z = -1 yields (2 - 3) / 1 = -1, z = -3 yields (6 - 3) / 3 =
    // 1.
    m.set(2, 2, (far + near) / (near - far));
    m.set(3, 2, near * (2.0f * far) / (near - far));
    m.set(2, 3, -1.0f);
    m.set(3, 3, 0.0f);
    nearPlane = near;
    farPlane = far;
    fov = fovDegrees;
}

void Camera::setNear(float near) {
    nearPlane = near;
    setPerspective(fov, nearPlane, farPlane);
}

void Camera::setFar(float far) {
    farPlane = far;
    setPerspective(fov, nearPlane, farPlane);
}

float Camera::getNearPlaneLowestY() const {
    float halfHeight = nearPlane * std::tan(math::degreesToRadians(fov * 0.5f));
    float aspect = 1.0f;
    if (viewport && viewport->getSize().y != 0.0f)
        aspect = viewport->getSize().x / viewport->getSize().y;
    math::Vec3 forward = math::Vec3(direction).normalized();
    math::Vec3 side = forward.cross(up).normalized();
    math::Vec3 upward = side.cross(forward);
    // The absolute values pick the lowest of the four corners however the camera is tilted or
    // rolled. For a level view this is position.y - halfHeight.
    return position.y + forward.y * nearPlane - std::fabs(upward.y) * halfHeight -
           std::fabs(side.y) * halfHeight * aspect;
}

math::SimpleTransform* Camera::getProjectionTransform() {
    // Rebuilt on each request so that a changed viewport size reaches the aspect ratio.
    setPerspective(fov, nearPlane, farPlane);
    return projection;
}

void Camera::updateView() {
    math::Vec3 upright(0.0f, 1.0f, 0.0f);
    if (walking) {
        math::Vec3 body = getTransform()->getTranslation();
        body.y += kBodyReferenceLift;
        // setCamera adds its own lift, so the eye ends 0.5 + 0.85 = 1.35 above the transform.
        // Passing upright replaces any roll set earlier.
        setCamera(body, direction, upright);
    } else {
        setCamera(position, direction, upright);
    }
    math::Vec3 eye = position;
    // The shift goes into a local copy of the eye; added to position, it would build up with each
    // request.
    eye.add(math::Vec3(right).scale(eyeShift));
    math::Vec3 s = direction.cross(up).normalized();
    math::Vec3 u = s.cross(direction);
    math::Mat4& m = *view->getMatrix();
    m.setIdentity();
    // The view looks down negative z, hence the negated direction as the third row.
    const math::Vec3 rows[3] = {s, u, math::Vec3(direction).negate()};
    for (int row = 0; row < 3; ++row) {
        m.set(0, row, rows[row].x);
        m.set(1, row, rows[row].y);
        m.set(2, row, rows[row].z);
    }
    view->translate(-eye.x, -eye.y, -eye.z);
}

math::SimpleTransform* Camera::getViewTransform() {
    updateView();
    return view;
}

math::SimpleTransform* Camera::getInverseViewTransform() {
    updateView();
    // A clone is inverted so that the view matrix keeps its value.
    inverseView->setMatrix(view->getMatrix()->clone());
    inverseView->invert();
    return inverseView;
}

math::SimpleTransform* Camera::getViewProjectionTransform() {
    viewProjection->setIdentity();
    viewProjection->compose(projection);
    viewProjection->compose(view);
    return viewProjection;
}

}  // namespace scene
}  // namespace zelvanor
