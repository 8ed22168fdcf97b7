/*
 * Passes the engine's drawing, picking, overlay, stereo and shadow calls straight on to the single
 * render manager, keeping no render state of its own. Graphics set-up comes first and stops at the
 * first failure.
 */
#include <IL/il.h>

#include "engine/engine.h"
#include "render/graphicsdriver.h"
#include "render/irenderer.h"
#include "render/rendermanager.h"

namespace zelvanor {

namespace {

render::RenderManager& manager() {
    return *render::RenderManager::instance();
}

}  // namespace

bool Engine::initGraphics() {
    // If the driver does not load, the manager gets neither the edition nor an algorithm.
    if (!render::loadGraphicsDriver()) return false;
    ilInit();
    manager().setEdition(edition);
    manager().addAlgorithm("LiSPSM");
    return true;
}

scene::ISceneRenderer* Engine::sceneRenderer() {
    return &manager();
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

void Engine::setShadows(bool on) {
    manager().getRenderer()->setShadows(on);
}

bool Engine::areShadowsOn() {
    return manager().getRenderer()->areShadowsOn();
}

void Engine::prepareAlgorithms() {
    // Before the engine is initialised this does nothing and reports nothing.
    if (initialised) manager().initialiseAlgorithms();
}

}  // namespace zelvanor
