#pragma once

namespace zelvanor {

struct CProjection;
struct CViewport;

// What cameras and projections ask of the graphics driver's matrices. The engine installs the
// OpenGL device when it starts; until then, and in programs without graphics, nothing is sent.
class IViewDevice {
public:
    // Multiplies the current matrix by a column-major 4x4 matrix.
    virtual void multiplyMatrix(const float* columns) = 0;
    virtual void translate(float x, float y, float z) = 0;
    // Loads the projection, leaving the model-view matrix selected.
    virtual void loadProjection(const CProjection& projection) = 0;
    virtual void setViewport(const CViewport& viewport) = 0;

protected:
    // Devices are never destroyed through this interface.
    ~IViewDevice() = default;
};

IViewDevice& viewDevice();
// Null puts back the device that does nothing.
void installViewDevice(IViewDevice* device);

}  // namespace zelvanor
