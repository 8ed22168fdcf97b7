// Binding a material's texture units.
#include <GL/glew.h>

#include "materials/ctexture.h"
#include "materials/materialtextures.h"

namespace zelvanor {
namespace materials {
namespace {

// The unit has to be selected before the bind, which acts on the active unit. The unit that was
// active earlier is not restored here.
void bindOn(int unit, const CTexture* texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    texture->bind();
}

void unbindOn(int unit, const CTexture* texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    texture->unbind();
}

}  // namespace

// An empty unit is skipped, not cleared, so a texture bound there earlier stays bound.
void MaterialTextures::bindAll() const {
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        if (units[unit]) bindOn(unit, units[unit]);
    }
}

void MaterialTextures::unbindAll() const {
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        if (units[unit]) unbindOn(unit, units[unit]);
    }
}

// Touches unit 0 alone; pair it with unbindFirst, since units above 0 are left as they were.
void MaterialTextures::bindFirst() const {
    if (units[0]) bindOn(0, units[0]);
}

void MaterialTextures::unbindFirst() const {
    if (units[0]) unbindOn(0, units[0]);
}

}  // namespace materials
}  // namespace zelvanor
