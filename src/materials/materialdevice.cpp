/*
 * Keeps the one device that material code talks to, reached through a plain pointer that is never
 * null, so callers need no check. The pointer does not own the device, and swapping it does not
 * carry over anything sent to the previous one.
 */
#include "materials/materialdevice.h"

namespace zelvanor::materials {
namespace {

class NoMaterialDevice final : public IMaterialDevice {
public:
    void sendColor(const MaterialColor&) override {}
    void sendDefaultColor() override {}
    void bindTexture(int, const CTexture&) override {}
    void unbindTexture(int, const CTexture&) override {}
    void deleteTexture(unsigned) override {}
    // With no driver to ask, reports a default-constructed state.
    RenderState readState() override { return RenderState(); }
    void sendState(const RenderState&) override {}
    void sendStateChanges(const RenderState&, const RenderState&) override {}
};

// Constant-initialised, so both outlive every texture destroyed at exit.
NoMaterialDevice noDevice;
IMaterialDevice* current = &noDevice;

}  // namespace

IMaterialDevice& materialDevice() {
    return *current;
}

void installMaterialDevice(IMaterialDevice* device) {
    current = device ? device : &noDevice;
}

}  // namespace zelvanor::materials
