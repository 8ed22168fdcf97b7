#pragma once

namespace zelvanor {
namespace scene {

class IScene;

// What a scene's draw hands the scene to: the render manager, which registers itself here.
class ISceneRenderer {
public:
    virtual void renderScene(IScene* scene) = 0;
    virtual ~ISceneRenderer() = default;
};

// The process-wide renderer of scenes; null until one registers, and then draw does nothing.
void setSceneRenderer(ISceneRenderer* renderer);
ISceneRenderer* getSceneRenderer();

}  // namespace scene
}  // namespace zelvanor
