#pragma once

#include <string>

#include "math/simpletransform.h"
#include "math/vec3.h"
#include "scene/sceneobject.h"
#include "scene/viewport.h"

namespace zelvanor {
namespace geometry {
class BoundingBox;
}

namespace scene {

// A scene object the renderer looks through: viewport, projection and the eye's placement,
// from which the view matrix is derived on request.
class Camera : public SceneObject {
public:
    explicit Camera(const std::string& name);
    ~Camera() override;

    // The name given at construction; setName does not change it.
    std::string& getName() override { return cameraName; }

    math::Vec3& getPosition() { return position; }
    math::Vec3& getDirection() { return direction; }
    math::Vec3& getUp() { return up; }
    math::Vec3& getRight() { return right; }

    void setCamera(math::Vec3 position, math::Vec3 direction, math::Vec3 up);
    void setPosition(float x, float y, float z) { position.set(x, y, z); }
    void setPosition(const math::Vec3& value) { position = value; }
    void setUp(float x, float y, float z);
    void setUp(const math::Vec3& value);

    // Needs a viewport: the aspect ratio is its width over its height.
    void setPerspective(float fovDegrees, float near, float far);
    void setNear(float near);
    void setFar(float far);
    float getNear() const { return nearPlane; }
    float getFar() const { return farPlane; }
    float getFov() const { return fov; }
    // The height of the lowest corner of the near plane's rectangle, as last placed: below a
    // surface at that height part of the view starts under it.
    float getNearPlaneLowestY() const;

    math::SimpleTransform* getProjectionTransform();
    math::SimpleTransform* getViewTransform();
    math::SimpleTransform* getInverseViewTransform();
    // projection * view as they stand; neither is recomputed first.
    math::SimpleTransform* getViewProjectionTransform();

    void setViewport(Viewport* value) { viewport = value; }
    Viewport* getViewport() { return viewport; }

    void setActive() { active = true; }
    void setInactive() { active = false; }
    bool isActive() const { return active; }

    void setEyeShift(float value) { eyeShift = value; }
    float getEyeShift() const { return eyeShift; }

    // Set while the physics world carries the camera; the eye then rides above the body.
    bool walking = false;

private:
    void updateView();

    geometry::BoundingBox* ownBox;
    math::SimpleTransform* projection;
    math::SimpleTransform* view;
    math::SimpleTransform* inverseView;
    math::SimpleTransform* viewProjection;
    Viewport* viewport = nullptr;
    math::Vec3 up{0.0f, 1.0f, 0.0f};
    math::Vec3 position;
    math::Vec3 right;
    math::Vec3 direction{0.0f, 0.0f, -1.0f};
    float nearPlane = 0.1f;
    float farPlane = 1000.0f;
    // Chosen so a camera that never received a perspective still gets a usable one.
    float fov = 60.0f;
    bool active = true;
    std::string cameraName;
    float eyeShift = 0.0f;
};

}  // namespace scene
}  // namespace zelvanor
