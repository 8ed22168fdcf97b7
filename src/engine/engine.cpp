#include "engine/engine.h"

#include <malloc.h>

#include <chrono>
#include <climits>
#include <unordered_set>

#include "animation/ianimation.h"
#include "engine/logger.h"
#include "engine/project.h"
#include "engine/renderpass.h"
#include "loader/cboloader.h"
#include "loader/colladaloader.h"
#include "loader/gltfloader.h"
#include "math/itransform.h"
#include "mendral/filepath.h"
#include "render/graphicsdriver.h"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "scene/light.h"
#include "scene/octreescene.h"
#include "scene/viewport.h"
#include "world/bulletworld.h"

namespace zelvanor {

namespace {

// Taken during static initialisation, so that engine time counts from the program's start.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// Half the width of the square around a map spot that selects it, in pixels.
constexpr float kViewpointReach = 5.0f;
// The overlay's menu panel is drawn this far from the window's left edge.
constexpr int kMenuPanelLeft = 10;

const char* const kCharacterBody = "MainCamera";

}  // namespace

Engine::Engine(Edition edition) : edition(edition) {}

Engine::~Engine() {
    for (auto& entry : animations) delete entry.second;
    for (Viewport* viewport : viewports) delete viewport;
    // The world refers to the scene's objects, so it goes first.
    delete world;
    delete scene;
}

double Engine::processClock() {
    std::chrono::duration<double, std::milli> since =
        std::chrono::steady_clock::now() - kProgramStart;
    return since.count();
}

scene::IScene* Engine::createScene(const std::string& type) {
    if (type == "Octree") return new scene::OctreeScene();
    return nullptr;
}

world::IWorld* Engine::createWorld(const std::string& type) {
    if (type == "Bullet") return new world::BulletWorld();
    return nullptr;
}

bool Engine::init(bool setupGraphics, std::string) {
    keepLargeBlocksInHeap();
    render::installGraphicsDevices();
    if (setupGraphics && !initGraphics()) return false;
    scene = createScene("Octree");
    if (setupGraphics) scene->setRenderer(sceneRenderer());
    world = createWorld("Bullet");
    world->setScene(scene);
    frequency = 1.0;
    period = 1.0 / frequency;
    now = clock() * period;
    last = -1.0;
    viewpoints = viewpointTableOf(edition);
    initialised = true;
    return true;
}

void Engine::setWorld(world::IWorld* newWorld) {
    delete world;
    world = newWorld;
    if (world) world->setScene(scene);
}

LoadResult Engine::loadFile(const std::string& path) {
    const scene::IScene::ObjectList before =
        scene ? *scene->getAllObjects() : scene::IScene::ObjectList();
    LoadResult result = readFile(path);
    if (!result) ZV_LOG(LOG_ERROR, "Cannot load %s", result.message().c_str());
    // The physics world keeps what it derives from the file's objects beside the file.
    if (result && scene && world) world->addSourceFile(path, objectsAddedSince(before));
    return result;
}

std::vector<scene::ISceneObject*> Engine::objectsAddedSince(
    const std::vector<scene::ISceneObject*>& before) {
    const std::unordered_set<scene::ISceneObject*> known(before.begin(), before.end());
    std::vector<scene::ISceneObject*> added;
    for (scene::ISceneObject* object : *scene->getAllObjects()) {
        if (!known.count(object)) added.push_back(object);
    }
    return added;
}

LoadResult Engine::readFile(const std::string& path) {
    FilePath file(path);
    switch (file.getType()) {
        case FilePath::TYPE_COLLADA:
            return SceneFactory().load(scene, file.toUri());
        case FilePath::TYPE_SCENE:
            return readSceneFile(file.toNativePath());
        case FilePath::TYPE_GLTF: {
            std::string reason;
            if (GltfLoader::load(scene, file.toNativePath(), &reason)) return LoadResult();
            return LoadResult::failure(file.toNativePath(), reason);
        }
        default:
            return LoadResult();
    }
}

LoadResult Engine::readSceneFile(const std::string& path) {
    auto* octreeScene = dynamic_cast<scene::OctreeScene*>(scene);
    if (!octreeScene || pieceRule.maxTriangles < 1) return CboLoader::load(scene, path);
    return loadInPieces(*octreeScene, path, pieceRule, derivedCaching, pieceFigures);
}

bool Engine::saveScene(std::string format, std::string path, std::string* error) {
    if (format == "CBO") return CboLoader::save(scene, path, error);
    if (error) *error = "\"" + format + "\" is not a format scenes are saved in";
    return false;
}

void Engine::newScene() {
    scene::IScene* old = scene;
    scene = createScene("Octree");
    if (old) scene->setRenderer(old->getRenderer());
    // Cameras and lights belong to whoever made them and are held elsewhere (the canvas, the
    // character, the render algorithm); they carry over so that lookups by name keep working.
    if (old) {
        for (scene::Camera* camera : *old->getCameras()) scene->addCamera(camera);
        for (scene::Light* light : *old->getLights()) scene->addLight(light);
    }
    // Physics bodies reference the old scene's vertex arrays: rebuild over the new scene first.
    if (world) {
        world->setScene(scene);
        world->build();
    }
    repointPasses(old);
    delete old;
}

void Engine::repointPasses(scene::IScene* old) {
    if (!old) return;
    Project& project = Project::instance();
    for (int i = 0; i < project.getNumPasses(); ++i) {
        RenderPass* pass = project.getPass(i);
        if (pass->getModel() == old) project.setPassScene(i, scene);
    }
}

void Engine::setClock(Clock value) {
    clock = std::move(value);
    last = -1.0;
}

void Engine::step() {
    double elapsed = 0.0;
    advanceClock(elapsed);
    advanceAnimations(elapsed);
    if (physicsOn) stepPhysics(elapsed);
}

void Engine::advanceClock(double& elapsed) {
    now = clock() * period;
    if (last == -1.0) last = now;
    elapsed = now - last;
    last = now;
}

void Engine::advanceAnimations(double elapsed) {
    for (auto it = animations.begin(); it != animations.end();) {
        animation::IAnimation* running = it->second;
        if (running->isFinished()) {
            delete running;
            it = animations.erase(it);
        } else {
            running->update(static_cast<float>(elapsed));
            ++it;
        }
    }
}

void Engine::stepPhysics(double elapsed) {
    if (!world) return;
    for (int steps = physicsSteps.take(elapsed); steps > 0; --steps) world->update();
    if (jumpPending) {
        world->addBody(kCharacterBody);
        jumpPending = false;
    }
}

void Engine::resize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
    for (Viewport* viewport : viewports) viewport->setSize(width, height);
}

Viewport* Engine::createViewport() {
    Viewport* viewport = new Viewport();
    viewport->setOrigin(0.0f, 0.0f);
    viewport->setSize(width, height);
    viewports.push_back(viewport);
    return viewport;
}

void Engine::addAnimation(std::string name, animation::IAnimation* value) {
    animation::IAnimation*& stored = animations[name];
    // The engine owns what it stores, so a replaced animation would otherwise leak.
    if (stored != value) delete stored;
    stored = value;
}

animation::IAnimation* Engine::getAnimation(std::string name) {
    auto found = animations.find(name);
    return found == animations.end() ? nullptr : found->second;
}

void Engine::selectViewpointAt(int x, int y, scene::Camera* camera) {
    float px = static_cast<float>(x - kMenuPanelLeft);
    float py = static_cast<float>(y);
    for (const auto& entry : viewpoints) {
        float kx = static_cast<float>(entry.first.first);
        float ky = static_cast<float>(entry.first.second);
        bool hit = px - kViewpointReach < kx && kx < px + kViewpointReach &&
                   py - kViewpointReach < ky && ky < py + kViewpointReach;
        if (!hit) continue;
        if (world) world->removeBody(kCharacterBody);
        if (camera) {
            camera->getTransform()->setTranslation(entry.second.position);
            camera->getDirection() = entry.second.direction();
        }
        jumpPending = true;
    }
}

// Loading and uploading a town allocates and frees blocks of many megabytes. By default each one is
// a fresh mmap returned on free, so every block pays first-touch page faults again (about 11 us per
// 4 KB page on our machines); kept in the heap, freed blocks are reused instead.
void keepLargeBlocksInHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
}

}  // namespace zelvanor
