#pragma once

#include "scene/camera.h"

namespace zelvanor {

class Engine;
class Project;

namespace scene {
class IScene;
}

namespace viewer {

extern const char* const kMainCamera;

// Has the town's scene files cut into culling-sized pieces as they load, through the piece
// caches beside them. Before the files are loaded.
void cutWhileLoading(Engine& engine);

// Cuts the loaded town's large objects into culling-sized pieces (the river surface stays whole):
// those of documents, and of scene files loaded before cutWhileLoading.
void rightSizeObjects(Engine& engine);

// Cuts the town's large objects into culling-sized pieces, then adds what every visit starts with
// to the loaded scene: the first pass, the main camera at the start position with its viewport, the
// sun and the two inactive helper cameras. The scene lists the cameras and the light; whoever calls
// this owns them. Returns the main camera.
scene::Camera* setUpScene(Engine& engine, Project& project);

// Builds the physics world from the scene and puts the walker under the main camera.
void createWalker(Engine& engine);

}  // namespace viewer
}  // namespace zelvanor
