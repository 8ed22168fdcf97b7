#pragma once

#include <string>
#include <vector>

namespace zelvanor::materials {

class Uniform;

// A uniform the driver found in a linked program.
struct ActiveUniform {
    std::string name;
    int type = 0;
    int location = -1;
};

// What shader programs ask of the graphics driver. The engine installs the OpenGL device when it
// starts; until then, and in programs without graphics, programs talk to one that makes no
// objects and compiles nothing.
class IShaderDevice {
public:
    // A new shader object of that stage; 0 when none can be made.
    virtual unsigned createVertexShader() = 0;
    virtual unsigned createFragmentShader() = 0;
    // A new program with both shaders attached.
    virtual unsigned createProgram(unsigned vertexShader, unsigned fragmentShader) = 0;
    virtual bool compile(unsigned shader, const std::string& source) = 0;
    virtual bool link(unsigned program) = 0;
    virtual std::vector<ActiveUniform> activeUniforms(unsigned program) = 0;
    // Program 0 switches shaders off.
    virtual void use(unsigned program) = 0;
    virtual int attributeLocation(unsigned program, const std::string& name) = 0;
    // Sends the uniform's values to its location in the program in use.
    virtual void sendUniform(const Uniform& uniform) = 0;
    virtual void deleteProgram(unsigned program, unsigned vertexShader,
                               unsigned fragmentShader) = 0;

protected:
    // Devices are never destroyed through this interface.
    ~IShaderDevice() = default;
};

IShaderDevice& shaderDevice();
// Null puts back the device that does nothing. The device must outlive every shader program.
void installShaderDevice(IShaderDevice* device);

}  // namespace zelvanor::materials
