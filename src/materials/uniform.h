#pragma once

#include <ostream>
#include <string>

namespace zelvanor {
namespace materials {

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
