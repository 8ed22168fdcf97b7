/*
 * Holds one program-wide renderer pointer, null until set and never deleted here.
 */
#include "scene/scenerenderer.h"

namespace zelvanor {
namespace scene {
namespace {
ISceneRenderer* current = nullptr;
}

void setSceneRenderer(ISceneRenderer* renderer) {
    current = renderer;
}

ISceneRenderer* getSceneRenderer() {
    return current;
}

}  // namespace scene
}  // namespace zelvanor
