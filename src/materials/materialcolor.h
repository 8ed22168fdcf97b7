#pragma once

#include <ostream>
#include <string>

#include "math/vec4.h"

namespace zelvanor {
class TextReader;

namespace materials {

// Fixed-function material colours and shininess.
class MaterialColor {
public:
    static constexpr int kValueCount = 17;

    const math::Vec4& getAmbient() const { return ambient; }
    const math::Vec4& getSpecular() const { return specular; }
    const math::Vec4& getEmission() const { return emission; }
    const math::Vec4& getDiffuse() const { return diffuse; }
    float getShininess() const { return shininess; }
    void setAmbient(const math::Vec4& value) { ambient = value; }
    void setSpecular(const math::Vec4& value) { specular = value; }
    void setEmission(const math::Vec4& value) { emission = value; }
    void setDiffuse(const math::Vec4& value) { diffuse = value; }
    void setShininess(float value) { shininess = value; }

    // Sends the colours to both faces. The diffuse colour goes as GL_AMBIENT_AND_DIFFUSE after
    // the ambient one, so it is what OpenGL ends up with for both.
    void apply() const;
    // Sends OpenGL's default material colours.
    static void restoreDefaults();

    // Exact comparison of the 17 values.
    bool operator==(const MaterialColor& other) const;
    bool operator!=(const MaterialColor& other) const { return !(*this == other); }

    // "COLOR", then diffuse, ambient, specular, emission (one line each) and the shininess.
    void write(std::ostream& out) const;
    // Reads the 17 numbers after the "COLOR" line, over any number of lines; the rest of the
    // line holding the last one is dropped. Returns false when it stopped early: at the end of
    // the input, or at a line with something other than a number, which is handed back in
    // unread (whole) so that the caller can act on it.
    bool read(TextReader& in, std::string& unread);

private:
    void setValue(int index, float value);

    math::Vec4 ambient{0.2f, 0.2f, 0.2f, 1.0f};
    math::Vec4 specular{0.0f, 0.0f, 0.0f, 1.0f};
    math::Vec4 emission{0.0f, 0.0f, 0.0f, 1.0f};
    math::Vec4 diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    float shininess = 0.0f;
};

}  // namespace materials
}  // namespace zelvanor
