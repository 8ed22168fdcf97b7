#pragma once

#include <string>

namespace zelvanor {
namespace scene {
class IScene;
}

namespace render {

class IRenderer;

// Decides once per frame how the scene is drawn through the renderer.
class IRenderAlgorithm {
public:
    virtual void render(scene::IScene* scene) = 0;
    // Not owned.
    virtual void setRenderer(IRenderer* renderer) = 0;
    // Prepares resources once; later calls do nothing.
    virtual void initialise() = 0;
    virtual void handleKey(int character) = 0;
    virtual ~IRenderAlgorithm() = default;
};

// A new algorithm of that name, owned by the caller; null for a name no algorithm has.
IRenderAlgorithm* createRenderAlgorithm(const std::string& name);

}  // namespace render
}  // namespace zelvanor
