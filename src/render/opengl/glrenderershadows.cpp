#include "render/opengl/glrenderer.h"
#include "scene/light.h"

namespace zelvanor {
namespace render {

bool GLRenderer::beginShadowLookup(const ShadowCascades& cascades, scene::Light* sun) {
    // Materials drawn through shader programs of their own would lose them.
    if (!simpleMaterials || shaderProgram || !sun || sun->glIndex < 0) return false;
    if (!receiver) receiver = std::make_unique<ShadowReceiver>();
    receiving = receiver->start(cascades, sun->glIndex);
    return receiving;
}

void GLRenderer::endShadowLookup() {
    if (receiving) receiver->stop();
    receiving = false;
}

}  // namespace render
}  // namespace zelvanor
