#include "render/opengl/lispsmalgorithm.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/iboundingvolume.h"
#include "materials/ctexturedevil.h"
#include "math/itransform.h"
#include "math/mathutil.h"
#include "render/frustum.h"
#include "render/irenderer.h"
#include "render/occlusionculler.h"
#include "render/occlusionqueries.h"
#include "render/opengl/gldepthreadback.h"
#include "render/opengl/glshadowmap.h"
#include "render/opengl/glsoftwaredriver.h"
#include "render/processclock.h"
#include "scene/camera.h"
#include "scene/isceneobject.h"
#include "scene/light.h"

namespace zelvanor {
namespace render {
namespace {

const GLfloat kCausticPlaneS[] = {-0.1f, -0.1f, 0.0f, 0.0f};
const GLfloat kCausticPlaneT[] = {0.0f, 0.0f, 0.14f, 0.0f};
constexpr double kCausticDegreesPerSecond = 2.0;
// A box the eye is this many near distances from may be cut by the near plane: it is drawn
// without asking.
constexpr float kNearMargins = 2.0f;
// Triangles simplified into detail levels per frame: about one culling piece, a few
// milliseconds, so the levels come over the first seconds without a frame that stalls.
constexpr std::size_t kDetailTrianglesPerFrame = 4096;
const scene::IScene::ObjectList kNoCasters;

// A software driver rasterises each query's box over the pixels it covers, and answers only
// after rasterising all drawn before it: there the boxes are tested against the depth read back.
std::unique_ptr<IOcclusionQueries> occlusionTests(GLDepthReadback::Answers answers) {
    if (isSoftwareRasteriser()) return std::make_unique<GLDepthReadback>(answers);
    return createOcclusionQueries();
}

}  // namespace

LiSPSMAlgorithm::LiSPSMAlgorithm() = default;
LiSPSMAlgorithm::~LiSPSMAlgorithm() = default;

void LiSPSMAlgorithm::initialise() {
    if (initialised) return;
    initialised = true;
    causticTexture = std::make_unique<materials::CTextureDevIL>();
    causticTexture->load(kCausticImage);
    causticTexture->bind();
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    causticTexture->unbind();
}

void LiSPSMAlgorithm::handleKey(int character) {
    if (character == 'B') showBoxes = !showBoxes;
}

void LiSPSMAlgorithm::render(scene::IScene* scene) {
    scene::Light* sun = scene->getLight(kSunLight);
    renderer->enableDepthTest();
    renderer->setScene(scene);
    if (renderer->areDetailLevelsOn()) renderer->makeDetailLevels(kDetailTrianglesPerFrame);
    if (std::vector<scene::Camera*>* cameras = scene->getCameras()) {
        for (scene::Camera* camera : *cameras) {
            if (camera->isActive()) renderCamera(scene, camera, sun);
        }
    }
    renderer->disableDepthTest();
}

void LiSPSMAlgorithm::resetMatrices() {
    renderer->setMatrixMode(IRenderer::kProjection);
    renderer->loadIdentity();
    renderer->setMatrixMode(IRenderer::kModelview);
    renderer->loadIdentity();
}

void LiSPSMAlgorithm::pushAndResetMatrices() {
    for (int mode : {IRenderer::kProjection, IRenderer::kModelview}) {
        renderer->setMatrixMode(mode);
        renderer->pushMatrix();
        renderer->loadIdentity();
    }
}

void LiSPSMAlgorithm::popMatrices() {
    for (int mode : {IRenderer::kProjection, IRenderer::kModelview}) {
        renderer->setMatrixMode(mode);
        renderer->popMatrix();
    }
}

void LiSPSMAlgorithm::renderCamera(scene::IScene* scene, scene::Camera* camera, scene::Light* sun) {
    resetMatrices();
    renderer->setCamera(camera);
    // Without the sun, or with every light taken, the view is drawn without it.
    const bool sunBound = sun && renderer->addLight(sun);
    if (sunBound) renderer->positionLight(sun);
    // Before the view is culled: each query refills the scene's one list.
    const bool shadowed =
        sunBound && renderer->areShadowsOn() && drawShadowMaps(scene, camera, sun);
    shadowingSun = shadowed ? sun : nullptr;
    Frustum frustum;
    frustum.extractPlanes(renderer->getProjectionModelviewMatrix());
    // The scene's own list, valid until its next query; nothing below queries it again.
    static const scene::IScene::ObjectList kNothing;
    const scene::IScene::ObjectList* found = scene->getVisibleObjects(&frustum, camera);
    const scene::IScene::ObjectList& visible = found ? *found : kNothing;
    renderer->clear(IRenderer::kClearColor | IRenderer::kClearDepth);
    const bool stereo = renderer->isStereo();
    if (stereo) drawStereoFirstEye(camera, visible);
    drawEye(camera, visible, stereo ? kSecondEye : kOneEye);
    if (stereo) {
        popMatrices();
        renderer->setColorMask(true, true, true, true);
        camera->setEyeShift(0.0f);
    }
    if (sunBound) renderer->removeLight(sun);
}

void LiSPSMAlgorithm::drawStereoFirstEye(scene::Camera* camera,
                                         const scene::IScene::ObjectList& visible) {
    camera->setEyeShift(kEyeShift);
    pushAndResetMatrices();
    renderer->setCamera(camera);
    renderer->setColorMask(false, true, true, true);
    drawEye(camera, visible, kFirstEye);
    popMatrices();
    camera->setEyeShift(-kEyeShift);
    pushAndResetMatrices();
    renderer->setCamera(camera);
    renderer->setColorMask(true, false, false, false);
    renderer->clear(IRenderer::kClearDepth);
}

void LiSPSMAlgorithm::drawEye(scene::Camera* camera, const scene::IScene::ObjectList& visible,
                              int eye) {
    if (occlusionCulling) {
        drawWithOcclusionCulling(camera, visible, eye);
    } else {
        drawVisible(camera, visible);
    }
}

// Each eye of a stereo view keeps its own record of what it saw.
OcclusionCuller& LiSPSMAlgorithm::cullerFor(scene::Camera* camera, int eye) {
    if (!queries) queries = occlusionTests(GLDepthReadback::Answers::atEnd);
    if (!inFrameQueries) inFrameQueries = occlusionTests(GLDepthReadback::Answers::whenTaken);
    std::unique_ptr<OcclusionCuller>& culler = cullers[{camera, eye}];
    if (!culler) culler = std::make_unique<OcclusionCuller>(*inFrameQueries, *queries);
    return *culler;
}

// What was seen last frame is drawn first; the rest is tested against its depth, and what shows
// is drawn in this frame too.
void LiSPSMAlgorithm::drawWithOcclusionCulling(scene::Camera* camera,
                                               const scene::IScene::ObjectList& visible, int eye) {
    OcclusionCuller& culler = cullerFor(camera, eye);
    const WaterView view = findWater(camera, visible);
    drawnFirst.clear();
    revealed.clear();
    culler.startFrame(visible, camera->getPosition(), camera->getNear() * kNearMargins, drawnFirst);
    drawObjects(camera, drawnFirst, view);
    batchCamera = camera;
    batchView = view;
    // Capturing only this keeps the function small enough to need no allocation per frame.
    culler.testHidden(
        [this](const scene::IScene::ObjectList& shown) {
            drawObjects(batchCamera, shown, batchView);
        },
        revealed);
    drawnFirst.insert(drawnFirst.end(), revealed.begin(), revealed.end());
    culler.queryDrawn(drawnFirst);
}

LiSPSMAlgorithm::WaterView LiSPSMAlgorithm::findWater(
    scene::Camera* camera, const scene::IScene::ObjectList& visible) const {
    WaterView view;
    for (scene::ISceneObject* object : visible) {
        if (object->getName() != kWaterObject || !object->getTransform()) continue;
        float level = object->getTransform()->getTranslation().y + kWaterHeight;
        // Once the near plane dips under the surface, the near plane cuts the surface away and
        // the view looks straight into the water: drawn as from under it.
        if (level > camera->getNearPlaneLowestY()) {
            view.water = object;
            view.level = level;
        }
    }
    return view;
}

void LiSPSMAlgorithm::drawVisible(scene::Camera* camera, const scene::IScene::ObjectList& visible) {
    drawObjects(camera, visible, findWater(camera, visible));
}

void LiSPSMAlgorithm::drawObjects(scene::Camera* camera, const scene::IScene::ObjectList& objects,
                                  const WaterView& view) {
    renderer->enableLighting();
    renderer->setQueueMode();
    renderer->enableDepthTest();
    if (showBoxes) {
        for (scene::ISceneObject* object : objects) {
            renderer->drawBoundingBox(object->getBoundingVolume());
        }
    }
    if (view.water) {
        drawAroundWater(objects, view, view.level > camera->getPosition().y);
    } else {
        renderer->clearQueue();
        for (scene::ISceneObject* object : objects) renderer->submit(object, 0);
        renderer->enableHaze();
        drawSunlitQueue();
        renderer->disableFog();
    }
    renderer->setImmediateMode();
    renderer->disableDepthTest();
    renderer->disableLighting();
}

// Fills the queue with the objects that reach the water level from the chosen side: the clip
// plane of that side's pass would cut an object lying wholly on the other side away whole.
void LiSPSMAlgorithm::queueReaching(const scene::IScene::ObjectList& objects, float level,
                                    bool belowSide) {
    renderer->clearQueue();
    for (scene::ISceneObject* object : objects) {
        const geometry::IBoundingVolume* box = object->getBoundingVolume();
        const bool reaches = belowSide ? box->getMin()->y <= level : box->getMax()->y >= level;
        if (reaches) renderer->submit(object, 0);
    }
}

// The view drawn in two passes split by the water level: what lies below it fogged and under
// moving light, what lies above it sunlit; then the surface itself.
void LiSPSMAlgorithm::drawAroundWater(const scene::IScene::ObjectList& objects,
                                      const WaterView& view, bool eyeBelow) {
    const float waterLevel = view.level;
    queueReaching(objects, waterLevel, true);
    startCaustics();
    renderer->enableFog();
    const double below[] = {0.0, -1.0, 0.0, waterLevel};
    renderer->enableClipPlane(0);
    renderer->setClipPlane(0, below);
    renderer->drawQueue();
    renderer->disableFog();
    stopCaustics();
    queueReaching(objects, waterLevel, false);
    const double above[] = {0.0, 1.0, 0.0, -static_cast<double>(waterLevel)};
    renderer->setClipPlane(0, above);
    renderer->enableHaze();
    drawSunlitQueue();
    renderer->disableFog();
    renderer->disableClipPlane(0);
    if (std::find(objects.begin(), objects.end(), view.water) == objects.end()) return;
    // The surface faces up: from below it is seen by culling front faces instead.
    if (eyeBelow) renderer->setCullFace(0);
    renderer->clearQueue();
    renderer->submit(view.water, 0);
    renderer->drawQueue();
    renderer->setCullFace(1);
}

bool LiSPSMAlgorithm::drawShadowMaps(scene::IScene* scene, scene::Camera* camera,
                                     scene::Light* sun) {
    if (!shadowMap) shadowMap = std::make_unique<ShadowMap>();
    math::Vec3 towardsSun = sun->direction;
    if (sun->kind != 0) towardsSun = math::Vec3(sun->position).subtract(camera->getPosition());
    cascades = fitShadowCascades(*camera->getProjectionTransform()->getMatrix(),
                                 camera->getPosition(), towardsSun);
    bool drawing = false;
    for (int i = 0; i < ShadowCascades::kCount; ++i) {
        const math::Mat4& sunView = cascades.lightViewProjection[i];
        Frustum frustum;
        frustum.extractPlanes(sunView.data());
        const scene::IScene::ObjectList* found = scene->getVisibleObjects(&frustum, camera);
        const scene::IScene::ObjectList& casters = found ? *found : kNoCasters;
        ShadowCascadesDrawn& drawn = shadowMap->contents();
        if (!drawn.needsDrawing(i, sunView, casters, *scene)) continue;
        if (!drawing && !beginShadowMaps()) return false;
        drawing = true;
        glLoadMatrixf(sunView.data());
        renderer->clearQueue();
        for (scene::ISceneObject* object : casters) renderer->submit(object, 0);
        shadowMap->selectCascade(i);
        renderer->drawQueueDepth();
        drawn.markDrawn(i);
    }
    if (drawing) endShadowMaps();
    return true;
}

bool LiSPSMAlgorithm::beginShadowMaps() {
    if (!shadowMap->begin()) return false;
    pushAndResetMatrices();
    renderer->disableLighting();
    renderer->setQueueMode();
    return true;
}

void LiSPSMAlgorithm::endShadowMaps() {
    renderer->clearQueue();
    popMatrices();
    shadowMap->end();
}

void LiSPSMAlgorithm::drawSunlitQueue() {
    const bool lookup = shadowingSun && renderer->beginShadowLookup(cascades, shadowingSun);
    if (lookup) shadowMap->bindForLookup();
    renderer->drawQueue();
    if (!lookup) return;
    renderer->endShadowLookup();
    shadowMap->unbindForLookup();
}

void LiSPSMAlgorithm::startCaustics() {
    renderer->setActiveTexture(1);
    if (causticTexture) causticTexture->bind();
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
    glTexGenfv(GL_S, GL_OBJECT_PLANE, kCausticPlaneS);
    glTexGenfv(GL_T, GL_OBJECT_PLANE, kCausticPlaneT);
    renderer->setMatrixMode(IRenderer::kTexture);
    renderer->loadIdentity();
    const double angle =
        processMilliseconds() * kCausticDegreesPerSecond / 1000.0 * math::kDegreesToRadians;
    renderer->translate(
        math::Vec3(static_cast<float>(std::sin(angle)), static_cast<float>(std::cos(angle)), 0));
    renderer->setMatrixMode(IRenderer::kModelview);
    renderer->enableTexGen();
    renderer->setActiveTexture(0);
}

void LiSPSMAlgorithm::stopCaustics() {
    renderer->setActiveTexture(1);
    renderer->disableTexGen();
    if (causticTexture) causticTexture->unbind();
    renderer->setActiveTexture(0);
}

}  // namespace render
}  // namespace zelvanor
