#pragma once

#include <GL/glew.h>

#include <array>
#include <memory>

#include "render/opengl/glshadowprogram.h"
#include "render/shadowcascades.h"

namespace zelvanor {
namespace render {

// Draws the queue while the sun casts shadows. Lit materials go through the shadow program made
// for their state, which lights as the fixed pipeline does for the sun (per vertex, with the
// material's colours, texture unit 0 modulated, the fog that is on) except that the sun's share
// is scaled by how much of the sun the depth maps see. Unlit ones (the sky) take no sunlight:
// the fixed pipeline draws them exactly as without shadows.
class ShadowReceiver {
public:
    // Draws through the programs from now on, the view being the modelview current at the call;
    // false when the driver refused a program, which is logged once.
    bool start(const ShadowCascades& cascades, int sunLight);
    void setMaterial(bool textured, bool lit, ShadowProgram::Fog fog);
    void stop();

private:
    static constexpr int kFogs = 3;

    // The state's program, made at its first use; 0 when the driver refused it.
    GLuint programFor(bool textured, ShadowProgram::Fog fog);

    // Untextured, then textured, each for every fog; made for the light in `light`.
    std::array<std::unique_ptr<ShadowProgram>, 2 * kFogs> programs;
    int light = -1;
    bool failed = false;
    ShadowLookup lookup;
    GLuint current = 0;
};

}  // namespace render
}  // namespace zelvanor
