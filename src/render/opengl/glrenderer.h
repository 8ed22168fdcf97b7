#pragma once

#include <memory>

#include "materials/renderstate.h"
#include "render/detailmaker.h"
#include "render/detailview.h"
#include "render/drawqueue.h"
#include "render/irenderer.h"
#include "render/opengl/glshadowreceiver.h"

namespace zelvanor {
namespace materials {
class CTexture;
}
namespace render {

// The renderer on the fixed-function pipeline plus the extension entry points loaded by GLEW.
class GLRenderer : public IRenderer {
public:
    // Lights 1..7 can be handed out; light 0 is reserved.
    static constexpr int kMaxLights = 8;

    GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;
    ~GLRenderer() override;

    // Entries point at groups, transforms and index data, so the queue must be cleared before any
    // of those are destroyed.
    void clearQueue() override;
    void drawQueue() override;
    void setShaderProgram(materials::ShaderProgram* program) override;
    // The mask counts only in immediate mode, where 0 binds all attributes. An object without a
    // renderable is skipped.
    void submit(scene::ISceneObject* object, int attributeMask) override;
    void sortMaterialGroups(IRenderable* renderable) override;
    void clear(int flags) override;
    void doNothing(int value) override;
    void setCamera(scene::Camera* camera) override;
    void loadIdentity() override;
    void setMatrixMode(int mode) override;
    void multMatrix(math::ITransform* transform) override;
    void pushMatrix() override;
    void popMatrix() override;
    void translate(const math::Vec3& offset) override;
    void scale(const math::Vec3& factors) override;
    const float* getProjectionModelviewMatrix() override;
    void computeViewRays(IRenderable* renderable, scene::Camera* camera) override;
    void drawElements(int count, const IndexList& indices) override;
    // Without a scene no material can be found, and submitting in queue mode then adds nothing.
    void setScene(scene::IScene* value) override { scene = value; }
    void setCullFace(int face) override;
    void setColorInt(int r, int g, int b, int a) override;
    void setColor(float r, float g, float b, float a) override;
    // The simple path applies a material's colour, its first texture and a few special cases. The
    // full path applies all of the material and its render state.
    void setSimpleMaterials(bool flag) override { simpleMaterials = flag; }
    void enableFog() override;
    void disableFog() override;
    void enableHaze() override;
    void flush() override;
    void enableStereo() override { stereo = true; }
    void disableStereo() override { stereo = false; }
    bool isStereo() override { return stereo; }
    void enableLighting() override;
    void disableLighting() override;
    void enableLight0() override;
    void disableLight0() override;
    // Returns false for null or when lights 1 to 7 are all taken.
    bool addLight(scene::Light* light) override;
    void removeLight(scene::Light* light) override;
    void positionLight(scene::Light* light) override;
    void drawBoundingBox(geometry::IBoundingVolume* box) override;
    // Affects later submits only; entries already queued stay there.
    void setImmediateMode() override { queueMode = false; }
    void setQueueMode() override { queueMode = true; }
    void enableTexturing() override;
    void disableTexturing() override;
    void setActiveTexture(int unit) override;
    void enableTexGen() override;
    void disableTexGen() override;
    void enableDepthTest() override;
    void disableDepthTest() override;
    void setColorMask(bool r, bool g, bool b, bool a) override;
    math::Vec3 readPixel(int x, int y) override;
    void enableClipPlane(int i) override;
    void setClipPlane(int i, const double coefficients[4]) override;
    void disableClipPlane(int i) override;
    void setShadows(bool on) override { shadows = on; }
    bool areShadowsOn() override { return shadows; }
    void drawQueueDepth() override;
    bool beginShadowLookup(const ShadowCascades& cascades, scene::Light* sun) override;
    void endShadowLookup() override;
    // The choice is made as an object is queued, so a change does not touch entries already
    // waiting, and immediate drawing uses the full indices regardless.
    void setDetailLevels(bool on) override { detailLevels = on; }
    bool areDetailLevelsOn() override { return detailLevels; }
    bool makeDetailLevels(std::size_t triangles) override;

    // Counts the reserved light 0 too, so it is 1 when no light has been added.
    int getLightCount() const { return lightCount; }
    const DrawQueue& getQueue() const { return queue; }

private:
    // Draws between flushes on a software driver: more leave its threads idle longer while
    // this one sets up draws, fewer pay a flush's set-up (~65 us on llvmpipe) more often.
    static constexpr int kDrawsPerFlush = 8;

    void flushNowAndThen();
    void drawImmediately(scene::ISceneObject* object, int attributeMask);
    void queueObject(scene::ISceneObject* object);
    // The group's indices to draw for the object in the current view.
    VertexData* indicesFor(materials::IMaterialGroup* group, scene::ISceneObject* object);
    materials::Material* materialOf(int materialId);
    void drawEntry(const DrawQueue::Entry& entry);
    // The simple path leaves unit 0's texture bound between consecutive materials that share
    // it: `kept` is what the previous material left bound, `next` the material drawn next.
    void applyMaterial(const materials::Material& material, const materials::CTexture* kept);
    const materials::CTexture* undoMaterial(const materials::Material& material,
                                            const materials::Material* next);
    void applySimpleSpecialCases(const materials::Material& material);
    void undoSimpleSpecialCases(const materials::Material& material);
    void tellReceiver(const materials::Material& material);
    void drawCasters(const std::vector<DrawQueue::Item>& items, std::size_t first, std::size_t end);

    scene::IScene* scene = nullptr;
    materials::RenderState currentState;
    float matrixBuffer[16] = {};
    int lightCount = 1;
    int lightMask = 1;
    bool queueMode = true;
    // Unknown (-1) until the first draw, when the context's driver is known; 0: never.
    int drawsPerFlush = -1;
    int drawsSinceFlush = 0;
    bool simpleMaterials = true;
    materials::ShaderProgram* shaderProgram = nullptr;
    bool stereo = false;
    // True only after enableHaze, until another fog call; `fog` holds the matching mode for the
    // shadow receiver.
    bool haze = false;
    ShadowProgram::Fog fog = ShadowProgram::kNoFog;
    bool shadows = false;
    // Made at the first shadowed frame; null before.
    std::unique_ptr<ShadowReceiver> receiver;
    bool receiving = false;
    DrawQueue queue;
    bool detailLevels = false;
    DetailMaker detailMaker;
    // The camera set last: what a pixel covers there.
    DetailView detailView;
};

}  // namespace render
}  // namespace zelvanor
