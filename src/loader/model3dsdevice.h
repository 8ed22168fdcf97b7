#pragma once

#include <vector>

#include "loader/load3ds.h"

namespace zelvanor {

// How a 3D Studio model's faces reach the graphics driver. The engine installs the OpenGL device
// when it starts; until then, and in programs without graphics, models draw nothing.
class IModel3dsDevice {
public:
    // The group's faces as triangles, with the object's normals and, when it has them, its
    // texture coordinates.
    virtual void drawFaces(const Object3ds& object, const FaceGroup3ds& group) = 0;
    // Every vertex of every object but the skipped one, as glowing grey points.
    virtual void drawVerticesAsPoints(const std::vector<Object3ds>& objects, int skipped) = 0;

protected:
    // Devices are never destroyed through this interface.
    ~IModel3dsDevice() = default;
};

IModel3dsDevice& model3dsDevice();
// Null puts back the device that draws nothing. The device must outlive every model.
void installModel3dsDevice(IModel3dsDevice* device);

}  // namespace zelvanor
