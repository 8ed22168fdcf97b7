/*
 * Keeps the one device pointer through which shader programs reach the graphics driver.
 * shaderDevice returns what installShaderDevice last set; a device that does nothing stands in
 * before the first call and after a null one, so callers need no null check.
 */
#include "materials/shaderdevice.h"

namespace zelvanor::materials {
namespace {

// Its answers read as failure or absence: object 0, compile and link false, no uniforms, attribute
// location -1.
class NoShaderDevice final : public IShaderDevice {
public:
    unsigned createVertexShader() override { return 0; }
    unsigned createFragmentShader() override { return 0; }
    unsigned createProgram(unsigned, unsigned) override { return 0; }
    bool compile(unsigned, const std::string&) override { return false; }
    bool link(unsigned) override { return false; }
    std::vector<ActiveUniform> activeUniforms(unsigned) override { return {}; }
    void use(unsigned) override {}
    int attributeLocation(unsigned, const std::string&) override { return -1; }
    void sendUniform(const Uniform&) override {}
    void deleteProgram(unsigned, unsigned, unsigned) override {}
};

// Constant-initialised, so both outlive every program destroyed at exit.
NoShaderDevice noDevice;
IShaderDevice* current = &noDevice;

}  // namespace

IShaderDevice& shaderDevice() {
    return *current;
}

void installShaderDevice(IShaderDevice* device) {
    current = device ? device : &noDevice;
}

}  // namespace zelvanor::materials
