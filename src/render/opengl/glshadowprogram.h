#pragma once

#include <GL/glew.h>

#include "render/shadowcascades.h"

namespace zelvanor {
namespace render {

// The sun shadow shader built for one state of lit material: with or without a texture, with the
// fog that is on, and for the light the sun holds. The software driver runs both sides of every
// branch, so each state gets a program with nothing in it that the state does not use.
class ShadowProgram {
public:
    enum Fog { kNoFog = 0, kExponential = 1, kExponentialSquared = 2 };

    ShadowProgram() = default;
    ShadowProgram(const ShadowProgram&) = delete;
    ShadowProgram& operator=(const ShadowProgram&) = delete;
    ~ShadowProgram();

    // Once only; false (and the driver's complaint logged) when the driver refused it.
    bool build(int sunLight, bool textured, Fog fog);
    // The view's lookup, for the draws to come; leaves the program in use.
    void setLookup(const ShadowLookup& lookup);
    GLuint name() const { return program; }

private:
    void findUniforms();

    GLuint program = 0;
    GLint eyeToSun = -1;
    GLint cascadeScale = -1;
    GLint cascadeOffset = -1;
    GLint cascadeEndsSquared = -1;
    GLint fade = -1;
};

}  // namespace render
}  // namespace zelvanor
