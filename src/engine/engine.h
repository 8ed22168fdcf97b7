#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/edition.h"
#include "engine/fixedsteps.h"
#include "engine/loadresult.h"
#include "engine/viewpointtable.h"
#include "loader/piececache.h"

namespace zelvanor {

class Viewport;

namespace animation {
class IAnimation;
}
namespace scene {
class Camera;
class IScene;
class ISceneObject;
class ISceneRenderer;
}  // namespace scene
namespace world {
class IWorld;
}

// The one object through which the shell reaches the engine: it owns the scene, the physics world,
// the viewports and the running animations, keeps the frame clock and the edition's viewpoints, and
// forwards overlay, stereo and picking requests to the render manager.
class Engine {
public:
    explicit Engine(Edition edition = Edition::XIV);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // With setupGraphics the extension loader, the image library and the render algorithm are
    // set up first, which needs a current OpenGL context. False when extension loading failed.
    bool init(bool setupGraphics, std::string unused);

    scene::IScene* getScene() { return scene; }
    world::IWorld* getWorld() { return world; }
    // Takes ownership, destroying the world held before, and tells the new one the scene.
    void setWorld(world::IWorld* newWorld);

    // "dae" and glTF ("gltf", "glb") documents and "cbo" scene files are read into the scene;
    // other kinds are ignored (ok). A failure is logged here, once, and returned.
    LoadResult loadFile(const std::string& path);
    // Scene files loaded from now on have their large objects cut by rule (none by default),
    // through the piece caches beside them unless derived caching is off.
    void setPieceRule(PieceRule rule) { pieceRule = std::move(rule); }
    void setDerivedCaching(bool enabled) { derivedCaching = enabled; }
    const PieceCacheFigures& pieceCacheFigures() const { return pieceFigures; }
    // Only the exact format "CBO" writes anything. False, with the reason in error when given,
    // when no scene file was written.
    bool saveScene(std::string format, std::string path, std::string* error = nullptr);
    // Replaces the scene by an empty one. The cameras and lights move over, the physics world is
    // rebuilt over the new scene (dropping its bodies, the character included) and every render
    // pass that drew the old scene draws the new one, so nothing keeps a pointer into the old.
    void newScene();

    // Clock, then animations, then as many fixed physics steps as the time since the last
    // step holds (none at the first).
    void step();
    void render();
    void resize(float newWidth, float newHeight);
    // Owned by the engine; starts with the current size.
    Viewport* createViewport();

    void enablePhysics() { physicsOn = true; }
    void disablePhysics() { physicsOn = false; }
    bool isPhysicsOn() const { return physicsOn; }

    // Owned from now on. An animation already stored under the name is replaced and deleted.
    void addAnimation(std::string name, animation::IAnimation* value);
    animation::IAnimation* getAnimation(std::string name);

    void selectViewpointAt(int x, int y, scene::Camera* camera);
    int pick(int x, int y, std::vector<scene::ISceneObject*> objects, scene::Camera* camera);
    void toggleOverlay(int which);
    void stereoOn();
    void stereoOff();
    // Sun shadows; off until turned on.
    void setShadows(bool on);
    bool areShadowsOn();
    void prepareAlgorithms();

    float getWidth() const { return width; }
    float getHeight() const { return height; }
    bool isJumpPending() const { return jumpPending; }
    bool isInitialised() const { return initialised; }
    const ViewpointTable& getViewpoints() const { return viewpoints; }
    const std::vector<Viewport*>& getViewports() const { return viewports; }
    // Engine time of the current step, in milliseconds.
    double getTime() const { return now; }

    // Null for a type name no factory knows.
    static scene::IScene* createScene(const std::string& type);
    static world::IWorld* createWorld(const std::string& type);
    // Wall-clock milliseconds since the program started, from a monotonic clock.
    static double processClock();

    // Milliseconds from any fixed origin. The engine reads the process clock unless given
    // another, as tests do to play frames at a chosen rate; the next step starts the count anew.
    using Clock = std::function<double()>;
    void setClock(Clock value);

private:
    bool initGraphics();
    // What the engine's scene hands itself to when drawn.
    static scene::ISceneRenderer* sceneRenderer();
    LoadResult readFile(const std::string& path);
    LoadResult readSceneFile(const std::string& path);
    // The scene's objects that are not in before.
    std::vector<scene::ISceneObject*> objectsAddedSince(
        const std::vector<scene::ISceneObject*>& before);
    void advanceClock(double& elapsed);
    void advanceAnimations(double elapsed);
    void stepPhysics(double elapsed);
    void repointPasses(scene::IScene* old);

    float width = 0.0f;
    float height = 0.0f;
    scene::IScene* scene = nullptr;
    world::IWorld* world = nullptr;
    std::vector<Viewport*> viewports;
    std::map<std::string, animation::IAnimation*> animations;
    bool initialised = false;
    bool physicsOn = false;
    bool jumpPending = false;
    ViewpointTable viewpoints;
    double now = 0.0;
    double last = -1.0;
    double frequency = 1.0;
    double period = 1.0;
    Clock clock = &Engine::processClock;
    FixedSteps physicsSteps;
    Edition edition;
    PieceRule pieceRule;
    bool derivedCaching = true;
    PieceCacheFigures pieceFigures;
};

// Allocator setting the engine applies at init; benchmarks of the loading paths apply it too.
void keepLargeBlocksInHeap();

}  // namespace zelvanor
