#include <GL/glew.h>
#include <IL/il.h>

#include <cstdio>

#include "engine/engine.h"
#include "render/rendermanager.h"

namespace zelvanor {

namespace {

render::RenderManager& manager() {
    return *render::RenderManager::instance();
}

}  // namespace

bool Engine::initGraphics() {
    GLenum status = glewInit();
    if (status != GLEW_OK) {
        std::printf("GLEW init error: %s\n",
                    reinterpret_cast<const char*>(glewGetErrorString(status)));
        return false;
    }
    ilInit();
    manager().setEdition(edition);
    manager().addAlgorithm("LiSPSM");
    return true;
}

void Engine::render() {
    manager().drawOverlay(static_cast<int>(width), static_cast<int>(height));
}

int Engine::pick(int x, int y, std::vector<scene::ISceneObject*> objects, scene::Camera* camera) {
    return manager().pick(x, y, objects, camera);
}

void Engine::toggleOverlay(int which) {
    manager().toggleOverlay(which);
}

void Engine::stereoOn() {
    manager().enableStereo();
}

void Engine::stereoOff() {
    manager().disableStereo();
}

void Engine::prepareAlgorithms() {
    if (initialised) manager().initialiseAlgorithms();
}

}  // namespace zelvanor
