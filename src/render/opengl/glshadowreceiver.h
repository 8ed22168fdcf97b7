#pragma once

#include <GL/glew.h>

namespace zelvanor {
namespace render {

struct ShadowCascades;

// The shader that draws the queue while the sun casts shadows. It lights as the fixed pipeline
// does for the sun (per vertex, with the material's colours, texture unit 0 modulated, the fog
// that is on), except that the sun's share is scaled by how much of the sun the depth maps see.
class ShadowReceiver {
public:
    enum Fog { kNoFog = 0, kExponential = 1, kExponentialSquared = 2 };

    ShadowReceiver() = default;
    ShadowReceiver(const ShadowReceiver&) = delete;
    ShadowReceiver& operator=(const ShadowReceiver&) = delete;
    ~ShadowReceiver();

    // Draws through the shader from now on, the view being the modelview current at the call;
    // false (and nothing changed) when the driver refused the shader, which is logged once.
    bool start(const ShadowCascades& cascades, int sunLight);
    void setMaterial(bool textured, bool lit, Fog fog);
    void stop();

private:
    bool build();

    GLuint program = 0;
    bool failed = false;
    GLint windowToEye = -1;
    GLint eyeToShadow = -1;
    GLint cascadeEnds = -1;
    GLint fadeStart = -1;
    GLint sunLight = -1;
    GLint textured = -1;
    GLint lit = -1;
    GLint fogMode = -1;
};

}  // namespace render
}  // namespace zelvanor
