#include "viewer/viewerscene.h"

#include <malloc.h>

#include "engine/engine.h"
#include "engine/project.h"
#include "render/haze.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"
#include "scene/light.h"
#include "scene/octreescene.h"
#include "scene/viewport.h"
#include "world/iworld.h"

namespace zelvanor {
namespace viewer {
namespace {

using math::Vec3;
using math::Vec4;

// The triangles above which a loaded object is cut into pieces: small enough that the pieces
// behind the nearest houses can be left out, large enough that draw calls stay few.
constexpr int kPieceTriangles = 4096;
// The river's surface moves as one when the flood rises; it stays whole.
const char* const kWaterObject = "pPlane1";

const Vec3 kStartPosition(-2.6701577f, 12.0f, -53.80211f);
const Vec3 kWalkerSize(0.3f, 1.1f, 0.5f);
constexpr float kWalkerMass = 80.0f;
// The brake the walker stands with while no key drives it.
constexpr float kRestBrake = 100.0f;

bool isKeptWhole(scene::ISceneObject& object) {
    return object.getName() == kWaterObject;
}

Viewport* blackViewport(Engine& engine) {
    Viewport* view = engine.createViewport();
    view->setBackground(Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    return view;
}

// Whatever no surface covers shows the haze the distance fades into, not a void.
Viewport* hazeViewport(Engine& engine) {
    Viewport* view = engine.createViewport();
    view->setBackground(
        Vec4(render::kHazeColour[0], render::kHazeColour[1], render::kHazeColour[2], 1.0f));
    return view;
}

void addSun(scene::IScene& scene) {
    auto* sun = new scene::Light();
    sun->name = "Sun";
    sun->position = Vec3(150.0f, 150.0f, 0.0f);
    sun->direction = Vec3(-1.0f, 1.0f, 0.0f);
    sun->colour = Vec4(0.9f, 0.9f, 0.9f, 0.0f);
    sun->kind = 0;
    scene.addLight(sun);
}

scene::Camera* addInactiveCamera(scene::IScene& scene, const char* name, Viewport* view) {
    auto* camera = new scene::Camera(name);
    scene.addCamera(camera);
    camera->setInactive();
    camera->setViewport(view);
    return camera;
}

}  // namespace

const char* const kMainCamera = "MainCamera";

void cutWhileLoading(Engine& engine) {
    engine.setPieceRule({kPieceTriangles, isKeptWhole});
}

// The physics world hears of every cut, so that the collision trees of the pieces are kept
// with the file they came from.
void rightSizeObjects(Engine& engine) {
    auto* octreeScene = dynamic_cast<scene::OctreeScene*>(engine.getScene());
    if (!octreeScene) return;
    world::IWorld* world = engine.getWorld();
    octreeScene->splitLargeObjects(
        kPieceTriangles, isKeptWhole,
        [world](scene::ISceneObject* whole, const scene::IScene::ObjectList& pieces) {
            if (world) world->replaceSourceObject(whole, pieces);
        });
    // The wholes' lists are freed into a heap that keeps what it frees: give their pages back.
    malloc_trim(0);
}

scene::Camera* setUpScene(Engine& engine, Project& project) {
    scene::IScene* scene = engine.getScene();
    rightSizeObjects(engine);
    project.addPass();
    project.setPassScene(0, scene);

    auto* main = new scene::Camera(kMainCamera);
    scene->addCamera(main);
    Viewport* view = hazeViewport(engine);
    main->setViewport(view);
    main->setPerspective(60.0f, 0.3f, 10000.0f);
    main->setCamera(kStartPosition, Vec3(0.0f, 0.0f, -1.0f), Vec3(0.0f, 1.0f, 0.0f));

    addSun(*scene);
    addInactiveCamera(*scene, "SunCamera", blackViewport(engine));
    addInactiveCamera(*scene, "QuadCamera", view);
    return main;
}

void createWalker(Engine& engine) {
    world::IWorld* world = engine.getWorld();
    world->build();
    scene::Camera* main = engine.getScene()->getCamera(kMainCamera);
    world->addCharacter(kWalkerMass, main, kMainCamera, kWalkerSize);
    // Unbraked, the walker would roll down any slope, or to and fro in a dip, before the first key.
    world->setControls(kMainCamera, 0.0f, kRestBrake, 0.0f);
}

}  // namespace viewer
}  // namespace zelvanor
