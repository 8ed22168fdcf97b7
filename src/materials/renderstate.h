#pragma once

#include <ostream>

#include "math/vec4.h"

namespace zelvanor {
class TextReader;

namespace materials {

// Blend and fog settings of a material; every default is the OpenGL default. Enumerations are
// kept as the ints that OpenGL and the text format use.
class RenderState {
public:
    bool blend = false;
    math::Vec4 blendColor{0.0f, 0.0f, 0.0f, 1.0f};
    int blendEquation = 32774;  // GL_FUNC_ADD
    int blendSource = 1;        // GL_ONE
    int blendDest = 0;          // GL_ZERO
    bool fog = false;
    math::Vec4 fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    int fogEquation = 2048;  // GL_EXP
    float fogDensity = 1.0f;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;

    // Fills the record from what OpenGL currently has.
    void captureCurrent();
    // Sends every value.
    void applyAll() const;
    // This record is a cache of what OpenGL has: sends only the values that differ from wanted
    // and records them.
    void applyDifferences(const RenderState& wanted);

    // Exact comparison of every field.
    bool operator==(const RenderState& other) const;
    bool operator!=(const RenderState& other) const { return !(*this == other); }

    // "STATE", one line per value that differs from the default, "END STATE".
    void write(std::ostream& out) const;
    // Resets to the defaults, then reads the section after its "STATE" line, up to and
    // including "END STATE".
    void read(TextReader& in);

private:
    void applyKeyLine(const std::string& line);
};

}  // namespace materials
}  // namespace zelvanor
