#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/overlaylayout.h"
#include "scene/scenerenderer.h"

namespace zelvanor {
namespace materials {
class CTextureDevIL;
}
namespace scene {
class Camera;
class ISceneObject;
}  // namespace scene

namespace render {

class IRenderAlgorithm;
class IRenderer;

// The process-wide owner of the renderer and the installed render algorithms; also picks
// objects by colour and draws the on-screen help panel and menu bar.
class RenderManager : public scene::ISceneRenderer {
public:
    static constexpr const char* kHelpImage = "../texturas/menuAjuda.png";
    static constexpr const char* kMenuImage = "../texturas/menus.png";
    enum { kHelpPanel = 1, kMenuBar = 2 };

    // Created with its renderer on first use and never destroyed. It draws every scene the
    // engine hands it to.
    static RenderManager* instance();

    // Appends, hands the renderer to and initialises the algorithm of that name; an unknown
    // name is reported and adds nothing (false).
    bool addAlgorithm(const std::string& name);
    void initialiseAlgorithms();
    void renderScene(scene::IScene* scene) override;
    void forwardKey(int character);
    // Index in objects of the object seen at window position (x, y), y from the top; -1 for
    // none.
    int pick(int x, int y, const std::vector<scene::ISceneObject*>& objects, scene::Camera* camera);
    void enableStereo();
    void disableStereo();
    void drawOverlay(int width, int height);
    // kHelpPanel or kMenuBar; other values do nothing.
    void toggleOverlay(int which);

    // The shell chooses the edition at start; XIV until then.
    void setEdition(Edition value) { edition = value; }
    Edition getEdition() const { return edition; }
    bool isHelpUnfolded() const { return helpUnfolded; }
    bool isMenuUnfolded() const { return menuUnfolded; }
    IRenderer* getRenderer() { return renderer.get(); }
    const std::vector<std::unique_ptr<IRenderAlgorithm>>& getAlgorithms() const {
        return algorithms;
    }

private:
    RenderManager();
    ~RenderManager() override;
    void loadOverlayImages();
    void applyPickCamera(scene::Camera* camera);
    void drawPickColours(const std::vector<scene::ISceneObject*>& objects);

    std::unique_ptr<IRenderer> renderer;
    std::vector<std::unique_ptr<IRenderAlgorithm>> algorithms;
    std::unique_ptr<materials::CTextureDevIL> helpTexture;
    std::unique_ptr<materials::CTextureDevIL> menuTexture;
    bool helpUnfolded = false;
    bool menuUnfolded = false;
    Edition edition = Edition::XIV;
};

}  // namespace render
}  // namespace zelvanor
