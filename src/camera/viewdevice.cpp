#include "camera/viewdevice.h"

namespace zelvanor {
namespace {

class NoViewDevice final : public IViewDevice {
public:
    void multiplyMatrix(const float*) override {}
    void translate(float, float, float) override {}
    void loadProjection(const CProjection&) override {}
    void setViewport(const CViewport&) override {}
};

NoViewDevice noDevice;
IViewDevice* current = &noDevice;

}  // namespace

IViewDevice& viewDevice() {
    return *current;
}

void installViewDevice(IViewDevice* device) {
    // The pointer is never null, so callers need no check; the device is not owned and must
    // outlive its use here.
    current = device ? device : &noDevice;
}

}  // namespace zelvanor
