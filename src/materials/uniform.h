#pragma once

#include <ostream>
#include <string>

namespace zelvanor {
namespace materials {

// The uniform types a program may declare, by OpenGL's numbers (which material files store).
enum UniformType : int {
    kUniformInt = 0x1404,
    kUniformFloat = 0x1406,
    kUniformFloatVec2 = 0x8B50,
    kUniformFloatVec3 = 0x8B51,
    kUniformFloatVec4 = 0x8B52,
    kUniformIntVec2 = 0x8B53,
    kUniformIntVec3 = 0x8B54,
    kUniformIntVec4 = 0x8B55,
    kUniformBool = 0x8B56,
    kUniformBoolVec2 = 0x8B57,
    kUniformBoolVec3 = 0x8B58,
    kUniformBoolVec4 = 0x8B59,
    kUniformFloatMat2 = 0x8B5A,
    kUniformFloatMat3 = 0x8B5B,
    kUniformFloatMat4 = 0x8B5C,
    kUniformSampler1D = 0x8B5D,
    kUniformSampler2D = 0x8B5E,
    kUniformSampler3D = 0x8B5F,
    kUniformSamplerCube = 0x8B60,
    kUniformSampler2DShadow = 0x8B62,
};

// One uniform of a shader program: its type and location in the linked program and the values
// that are sent to it.
class Uniform {
public:
    static constexpr int kMaxValues = 16;

    int type = 1;
    int count = 0;
    std::string name;
    int auxInt = 1;
    float auxFloat2 = 1.0f;
    float auxFloat1 = 0.0f;
    int location = -1;
    float values[kMaxValues] = {};

    // Number of floats a uniform of the given OpenGL type holds; 0 for types that are not
    // supported.
    static int valueCount(int glType);

    // Sets type and count; an unsupported type becomes 0.
    void setType(int glType);

    // Sends the values to location in the program in use.
    void send() const;

    // name type auxInt auxFloat1 auxFloat2 values..., separated by single blanks.
    void write(std::ostream& out) const;
    // Parses a line as write() produces it; false, and the uniform untouched, when a field is
    // missing or malformed.
    bool parse(const std::string& line);
};

}  // namespace materials
}  // namespace zelvanor
