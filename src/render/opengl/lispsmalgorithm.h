#pragma once

#include <map>
#include <memory>
#include <utility>

#include "render/irenderalgorithm.h"
#include "render/shadowcascades.h"
#include "scene/iscene.h"

namespace zelvanor {
namespace materials {
class CTextureDevIL;
}
namespace scene {
class Camera;
}

namespace render {

class ShadowMap;
class IOcclusionQueries;
class OcclusionCuller;

// Forward rendering of every active camera with the sun light; below the river surface the
// submerged part gets moving caustics and fog and the surface is drawn from below; optional
// red/cyan anaglyph stereo. While the renderer's shadows are on, the sun's light is taken from
// what cascaded depth maps drawn from the sun see of each lit surface.
class LiSPSMAlgorithm : public IRenderAlgorithm {
public:
    static constexpr const char* kName = "LiSPSM";
    static constexpr const char* kSunLight = "Sun";
    static constexpr const char* kWaterObject = "pPlane1";
    static constexpr const char* kCausticImage = "../texturas/caustic.jpg";
    // The water surface lies this far above the water object's origin.
    static constexpr float kWaterHeight = 4.227f;
    static constexpr float kEyeShift = 0.035f;

    LiSPSMAlgorithm();
    ~LiSPSMAlgorithm() override;

    void render(scene::IScene* scene) override;
    void setRenderer(IRenderer* value) override { renderer = value; }
    void initialise() override;
    // 'B' shows and hides the visible objects' bounding boxes.
    void handleKey(int character) override;

    bool isInitialised() const { return initialised; }
    // Objects hidden behind nearer geometry are left out (on by default; stereo views draw every
    // object in the frustum).
    void setOcclusionCulling(bool flag) { occlusionCulling = flag; }
    bool isOcclusionCulling() const { return occlusionCulling; }
    bool isShowingBoxes() const { return showBoxes; }

private:
    // The river surface when the view looks into the water, and its level.
    struct WaterView {
        scene::ISceneObject* water = nullptr;
        float level = 0.0f;
    };

    void renderCamera(scene::IScene* scene, scene::Camera* camera, scene::Light* sun);
    void resetMatrices();
    void pushAndResetMatrices();
    void popMatrices();
    void drawStereoFirstEye(scene::Camera* camera, const scene::IScene::ObjectList& visible);
    void drawVisible(scene::Camera* camera, const scene::IScene::ObjectList& visible);
    // The casters around the eye into the depth maps whose contents changed; false when there
    // are no maps to draw into.
    bool drawShadowMaps(scene::IScene* scene, scene::Camera* camera, scene::Light* sun);
    bool beginShadowMaps();
    void endShadowMaps();
    void drawSunlitQueue();
    void drawObjects(scene::Camera* camera, const scene::IScene::ObjectList& objects,
                     const WaterView& view);
    // The eye a view is drawn for: the whole view, or one of the two stereo images.
    enum Eye { kOneEye, kFirstEye, kSecondEye };
    void drawEye(scene::Camera* camera, const scene::IScene::ObjectList& visible, int eye);
    void drawWithOcclusionCulling(scene::Camera* camera, const scene::IScene::ObjectList& visible,
                                  int eye);
    WaterView findWater(scene::Camera* camera, const scene::IScene::ObjectList& visible) const;
    void drawAroundWater(const scene::IScene::ObjectList& objects, const WaterView& view,
                         bool eyeBelow);
    void queueReaching(const scene::IScene::ObjectList& objects, float level, bool belowSide);
    OcclusionCuller& cullerFor(scene::Camera* camera, int eye);
    void startCaustics();
    void stopCaustics();

    IRenderer* renderer = nullptr;
    bool initialised = false;
    std::unique_ptr<materials::CTextureDevIL> causticTexture;
    bool showBoxes = false;
    std::unique_ptr<ShadowMap> shadowMap;
    ShadowCascades cascades;
    // The sun whose depth maps this camera's frame looks up; null without shadows.
    scene::Light* shadowingSun = nullptr;
    bool occlusionCulling = true;
    // Answers read a frame late, and those needed within the frame.
    std::unique_ptr<IOcclusionQueries> queries;
    std::unique_ptr<IOcclusionQueries> inFrameQueries;
    std::map<std::pair<scene::Camera*, int>, std::unique_ptr<OcclusionCuller>> cullers;
    // Reused every frame: what is drawn first and what the occlusion tests reveal.
    scene::IScene::ObjectList drawnFirst;
    scene::IScene::ObjectList revealed;
    // The camera and water view that the occlusion tests' batches are drawn with.
    scene::Camera* batchCamera = nullptr;
    WaterView batchView;
};

}  // namespace render
}  // namespace zelvanor
