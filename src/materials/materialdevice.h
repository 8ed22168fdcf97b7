#pragma once

#include "materials/renderstate.h"

namespace zelvanor::materials {

class CTexture;
class MaterialColor;

// What materials ask of the graphics driver. The engine installs the OpenGL device when it
// starts; until then, and in programs without graphics, materials talk to one that does
// nothing.
class IMaterialDevice {
public:
    // Sends the colours to both faces.
    virtual void sendColor(const MaterialColor& color) = 0;
    // Sends the driver's default material colours.
    virtual void sendDefaultColor() = 0;
    // The first bind of a texture uploads its pixels.
    virtual void bindTexture(int unit, const CTexture& texture) = 0;
    virtual void unbindTexture(int unit, const CTexture& texture) = 0;
    // Deletes a texture the device made (name is never 0).
    virtual void deleteTexture(unsigned name) = 0;
    // The blend and fog settings the driver has now.
    virtual RenderState readState() = 0;
    virtual void sendState(const RenderState& state) = 0;
    // Sends only the values of wanted that differ from current, which is what the driver has.
    virtual void sendStateChanges(const RenderState& current, const RenderState& wanted) = 0;

protected:
    // Devices are never destroyed through this interface.
    ~IMaterialDevice() = default;
};

IMaterialDevice& materialDevice();
// Null puts back the device that does nothing. The device must outlive every material and
// texture.
void installMaterialDevice(IMaterialDevice* device);

}  // namespace zelvanor::materials
