/*
 * Holds the device that 3D Studio models draw through, starting with one whose methods do nothing,
 * so callers of model3dsDevice need no null check.
 */
#include "loader/model3dsdevice.h"

namespace zelvanor {
namespace {

class NoModel3dsDevice final : public IModel3dsDevice {
public:
    void drawFaces(const Object3ds&, const FaceGroup3ds&) override {}
    void drawVerticesAsPoints(const std::vector<Object3ds>&, int) override {}
};

NoModel3dsDevice noDevice;
IModel3dsDevice* current = &noDevice;

}  // namespace

IModel3dsDevice& model3dsDevice() {
    return *current;
}

void installModel3dsDevice(IModel3dsDevice* device) {
    current = device ? device : &noDevice;
}

}  // namespace zelvanor
