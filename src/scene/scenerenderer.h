#pragma once

namespace zelvanor {
namespace scene {

class IScene;

// What a scene's draw hands the scene to: the render manager, given to the scene by the engine.
class ISceneRenderer {
public:
    virtual void renderScene(IScene* scene) = 0;
    virtual ~ISceneRenderer() = default;
};

}  // namespace scene
}  // namespace zelvanor
