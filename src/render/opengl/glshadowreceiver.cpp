/*
 * Switches between the fixed pipeline and up to six shadow programs as the material changes. start
 * reads the current view and gives its lookup to the programs that exist, setMaterial picks one or
 * builds it on demand, and stop returns to the fixed pipeline. Once a build has failed, start
 * returns false from then on.
 */
#include "render/opengl/glshadowreceiver.h"

#include "engine/logger.h"
#include "math/mat4.h"

namespace zelvanor {
namespace render {

bool ShadowReceiver::start(const ShadowCascades& cascades, int sunLight) {
    if (failed) return false;
    // The light's index is compiled into the programs, so a new index makes them all useless.
    if (sunLight != light) {
        for (std::unique_ptr<ShadowProgram>& program : programs) program.reset();
        light = sunLight;
    }
    math::Mat4 view;
    glGetFloatv(GL_MODELVIEW_MATRIX, view.data());
    lookup = shadowLookup(cascades, view);
    for (std::unique_ptr<ShadowProgram>& program : programs) {
        if (program) program->setLookup(lookup);
    }
    // setLookup leaves its program in use; this brings GL back in line with current.
    glUseProgram(0);
    current = 0;
    return true;
}

GLuint ShadowReceiver::programFor(bool textured, ShadowProgram::Fog fog) {
    // Untextured without fog is slot 0; textured with squared exponential fog is 3 + 2 = 5.
    std::unique_ptr<ShadowProgram>& program = programs[(textured ? kFogs : 0) + fog];
    if (program) return program->name();
    if (failed) return 0;
    program = std::make_unique<ShadowProgram>();
    if (program->build(light, textured, fog)) {
        // start gave out the lookup before this program existed.
        program->setLookup(lookup);
        return program->name();
    }
    ZV_LOG(LOG_WARN, "No sun shadow shader: the view is drawn without sun shadows");
    failed = true;
    program.reset();
    return 0;
}

void ShadowReceiver::setMaterial(bool textured, bool lit, ShadowProgram::Fog fog) {
    const GLuint wanted = lit ? programFor(textured, fog) : 0;
    if (wanted != current) glUseProgram(wanted);
    current = wanted;
}

void ShadowReceiver::stop() {
    glUseProgram(0);
    current = 0;
}

}  // namespace render
}  // namespace zelvanor
