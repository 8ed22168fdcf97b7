/*
 * Runs the render algorithms over a scene, finds the object at a window position and draws the
 * help panel and menu bar, all through the one renderer made in the constructor. pick() draws
 * objects in colours that encode their index and reads a pixel back, which overwrites the picture
 * and depth, so the scene must be drawn again before it is shown. drawOverlay() replaces both
 * matrices and belongs after the scene.
 */
#include "render/rendermanager.h"

#include "engine/logger.h"
#include "materials/ctexturedevil.h"
#include "render/irenderalgorithm.h"
#include "render/opengl/gloverlay.h"
#include "render/overlayplacement.h"
#include "render/pickcolour.h"
#include "render/rendererfactory.h"
#include "scene/camera.h"
#include "scene/viewport.h"

namespace zelvanor {
namespace render {

RenderManager* RenderManager::instance() {
    // Made at the first call and never deleted, so its textures and renderer are not torn down at
    // program exit.
    static RenderManager* manager = new RenderManager();
    return manager;
}

RenderManager::RenderManager() : renderer(createRenderer()) {}

RenderManager::~RenderManager() = default;

bool RenderManager::addAlgorithm(const std::string& name) {
    IRenderAlgorithm* algorithm = createRenderAlgorithm(name);
    if (!algorithm) {
        ZV_LOG(LOG_ERROR, "Unknown render algorithm: %s", name.c_str());
        return false;
    }
    // The list owns the algorithm from here on, and its order is the order of rendering. The
    // renderer is set before initialise() so that it is available there.
    algorithms.emplace_back(algorithm);
    algorithm->setRenderer(renderer.get());
    algorithm->initialise();
    return true;
}

void RenderManager::initialiseAlgorithms() {
    // addAlgorithm() has already initialised each algorithm, so initialise() must bear being
    // called again.
    for (auto& algorithm : algorithms) algorithm->initialise();
}

void RenderManager::renderScene(scene::IScene* scene) {
    for (auto& algorithm : algorithms) algorithm->render(scene);
}

void RenderManager::forwardKey(int character) {
    for (auto& algorithm : algorithms) algorithm->handleKey(character);
}

void RenderManager::enableStereo() {
    renderer->enableStereo();
}

void RenderManager::disableStereo() {
    renderer->disableStereo();
}

// Flips one panel's fold; any other number changes nothing. The next drawOverlay() shows it.
void RenderManager::toggleOverlay(int which) {
    if (which == kHelpPanel) helpUnfolded = !helpUnfolded;
    if (which == kMenuBar) menuUnfolded = !menuUnfolded;
}

// Returns the position in objects of the front object at the pixel, or -1 for background. The
// camera must not be null.
int RenderManager::pick(int x, int y, const std::vector<scene::ISceneObject*>& objects,
                        scene::Camera* camera) {
    // Both matrices are saved here and popped below, so the caller's survive the pick.
    for (int mode : {IRenderer::kProjection, IRenderer::kModelview}) {
        renderer->setMatrixMode(mode);
        renderer->pushMatrix();
        renderer->loadIdentity();
    }
    applyPickCamera(camera);
    renderer->clear(IRenderer::kClearColor | IRenderer::kClearDepth);
    // The drawing has to be done by the time the pixel is read, so objects must not wait in a
    // queue.
    renderer->setImmediateMode();
    // Light or a texture would change the drawn colours, and pickIndexOf() accepts only exact
    // ones.
    renderer->disableLighting();
    renderer->disableTexturing();
    drawPickColours(objects);
    renderer->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    renderer->setQueueMode();
    for (int mode : {IRenderer::kProjection, IRenderer::kModelview}) {
        renderer->setMatrixMode(mode);
        renderer->popMatrix();
    }
    const float height = camera->getViewport() ? camera->getViewport()->getSize().y : 0.0f;
    const int index = pickIndexOf(renderer->readPixel(x, static_cast<int>(height - y)));
    // A colour may decode to an index beyond the list, which counts as no hit.
    return index < static_cast<int>(objects.size()) ? index : -1;
}

void RenderManager::applyPickCamera(scene::Camera* camera) {
    // Cleared to black whatever the viewport's background: no object colour is black, so the
    // background can never be read as an object.
    Viewport* shown = camera->getViewport();
    // A copy is blackened, so the viewport keeps its own background.
    Viewport black = shown ? *shown : Viewport();
    black.setBackground(math::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    camera->setViewport(&black);
    renderer->setCamera(camera);
    // black ends with this function, so the camera must get its own viewport back before the
    // return.
    camera->setViewport(shown);
}

void RenderManager::drawPickColours(const std::vector<scene::ISceneObject*>& objects) {
    const std::size_t count = objects.size();
    if (count > static_cast<std::size_t>(kPickCapacity)) {
        ZV_LOG(LOG_WARN, "Only the first %d of %zu objects can be picked", kPickCapacity, count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Objects past the capacity still hide what lies behind them, in the background black.
        const bool named = i < static_cast<std::size_t>(kPickCapacity);
        // Object 30 gets red 60 and green 10: 30 is one full round of 25 reds plus 5. Dividing by
        // 255 makes an 8-bit channel store exactly these numbers.
        math::Vec3 colour = named ? pickColourOf(static_cast<int>(i)) : math::Vec3();
        renderer->setColor(colour.x / 255.0f, colour.y / 255.0f, colour.z / 255.0f, 1.0f);
        renderer->submit(objects[i], 1);
    }
}

void RenderManager::loadOverlayImages() {
    helpTexture = std::make_unique<materials::CTextureDevIL>();
    helpTexture->load(kHelpImage);
    menuTexture = std::make_unique<materials::CTextureDevIL>();
    menuTexture->load(kMenuImage);
}

void RenderManager::drawOverlay(int width, int height) {
    // Both images are loaded together at the first draw, so one pointer tells for both, and a
    // failed load is not repeated.
    if (!helpTexture) loadOverlayImages();
    renderer->setMatrixMode(IRenderer::kProjection);
    renderer->loadIdentity();
    // Makes one unit one window pixel, the measure the placed quads use.
    multPixelProjection(width, height);
    renderer->setMatrixMode(IRenderer::kModelview);
    renderer->loadIdentity();
    // Without this, scene depth could hide the panels.
    renderer->disableDepthTest();
    renderer->disableLighting();
    enableOverlayBlending();
    const OverlayPlacement placement = overlayPlacement(width, height);
    helpTexture->bind();
    drawOverlayQuad(placement.place(
        helpPanelQuad(helpTexture->getWidth(), helpTexture->getHeight(), helpUnfolded)));
    helpTexture->unbind();
    menuTexture->bind();
    // Drawn second, so the menu bar covers the help panel where they overlap.
    drawOverlayQuad(placement.place(menuBarQuad(edition, menuUnfolded)));
    menuTexture->unbind();
    disableOverlayBlending();
    // Lighting and depth testing end up on whatever they were before, and the pixel matrices stay
    // loaded.
    renderer->enableLighting();
    renderer->enableDepthTest();
}

}  // namespace render
}  // namespace zelvanor
