// Sending a material's colours to OpenGL.
#include <GL/glew.h>

#include "materials/materialcolor.h"

namespace zelvanor {
namespace materials {
namespace {

// The components are copied because glMaterialfv reads four consecutive floats through a pointer.
void sendColor(GLenum name, const math::Vec4& color) {
    const float values[4] = {color.x, color.y, color.z, color.w};
    glMaterialfv(GL_FRONT_AND_BACK, name, values);
}

}  // namespace

void MaterialColor::apply() const {
    sendColor(GL_AMBIENT, ambient);
    sendColor(GL_AMBIENT_AND_DIFFUSE, diffuse);
    sendColor(GL_SPECULAR, specular);
    sendColor(GL_EMISSION, emission);
    // OpenGL accepts a shininess from 0 to 128; a value outside that range raises an error and
    // leaves the previous one in force.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}

// Material state outlives the draw call, so these values, OpenGL's own initial ones, keep it from
// colouring whatever is drawn next.
void MaterialColor::restoreDefaults() {
    sendColor(GL_AMBIENT, math::Vec4(0.2f, 0.2f, 0.2f, 1.0f));
    sendColor(GL_DIFFUSE, math::Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    sendColor(GL_SPECULAR, math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    sendColor(GL_EMISSION, math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
}

}  // namespace materials
}  // namespace zelvanor
