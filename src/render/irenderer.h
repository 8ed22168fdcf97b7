#pragma once

#include <cstddef>

#include "math/vec3.h"
#include "render/vertexdata.h"

namespace zelvanor {
namespace geometry {
class IBoundingVolume;
}
namespace materials {
class ShaderProgram;
}
namespace math {
class ITransform;
}
namespace scene {
class Camera;
class IScene;
class ISceneObject;
struct Light;
}  // namespace scene

namespace render {

class IRenderable;
struct ShadowCascades;

// The engine's gateway to the graphics API for scene drawing. The declaration order is fixed:
// algorithms and the render manager are written against it.
class IRenderer {
public:
    // Matrix modes taken by setMatrixMode.
    enum { kProjection = 0, kModelview = 1, kTexture = 2 };
    // Bits taken by clear.
    enum { kClearColor = 1, kClearDepth = 2 };

    virtual void clearQueue() = 0;
    // Draws the queue by render order, then material; the queue keeps its entries.
    virtual void drawQueue() = 0;
    // Not owned; null clears it.
    virtual void setShaderProgram(materials::ShaderProgram* program) = 0;
    // Queues the object's material groups, or draws it at once in immediate mode.
    virtual void submit(scene::ISceneObject* object, int attributeMask) = 0;
    virtual void sortMaterialGroups(IRenderable* renderable) = 0;
    virtual void clear(int flags) = 0;
    virtual void doNothing(int value) = 0;
    virtual void setCamera(scene::Camera* camera) = 0;
    virtual void loadIdentity() = 0;
    virtual void setMatrixMode(int mode) = 0;
    virtual void multMatrix(math::ITransform* transform) = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(const math::Vec3& offset) = 0;
    virtual void scale(const math::Vec3& factors) = 0;
    // projection x modelview as 16 floats kept by the renderer; call in modelview mode.
    virtual const float* getProjectionModelviewMatrix() = 0;
    // Fills generic attribute 14 of a screen-space quad with the camera's view rays.
    virtual void computeViewRays(IRenderable* renderable, scene::Camera* camera) = 0;
    // An empty list draws from the bound element buffer.
    virtual void drawElements(int count, const IndexList& indices) = 0;
    virtual void setScene(scene::IScene* scene) = 0;
    // 0 culls front faces, 1 back faces.
    virtual void setCullFace(int face) = 0;
    virtual void setColorInt(int r, int g, int b, int a) = 0;
    virtual void setColor(float r, float g, float b, float a) = 0;
    virtual void setSimpleMaterials(bool flag) = 0;
    // The fixed under-water fog.
    virtual void enableFog() = 0;
    virtual void disableFog() = 0;
    virtual void flush() = 0;
    virtual void enableStereo() = 0;
    virtual void disableStereo() = 0;
    virtual bool isStereo() = 0;
    virtual void enableLighting() = 0;
    virtual void disableLighting() = 0;
    virtual void enableLight0() = 0;
    virtual void disableLight0() = 0;
    // Binds the light to a free light 1..7; false when all are taken.
    virtual bool addLight(scene::Light* light) = 0;
    virtual void removeLight(scene::Light* light) = 0;
    // Takes the position in the modelview coordinates current at the call.
    virtual void positionLight(scene::Light* light) = 0;
    virtual void drawBoundingBox(geometry::IBoundingVolume* box) = 0;
    virtual void setImmediateMode() = 0;
    virtual void setQueueMode() = 0;
    virtual void enableTexturing() = 0;
    virtual void disableTexturing() = 0;
    virtual void setActiveTexture(int unit) = 0;
    virtual void enableTexGen() = 0;
    virtual void disableTexGen() = 0;
    virtual void enableDepthTest() = 0;
    virtual void disableDepthTest() = 0;
    virtual void setColorMask(bool r, bool g, bool b, bool a) = 0;
    // Red, green and blue (0..255) of the pixel at window position (x, y), y from the bottom.
    virtual math::Vec3 readPixel(int x, int y) = 0;
    virtual void enableClipPlane(int i) = 0;
    // (a, b, c, d) in the modelview coordinates current at the call.
    virtual void setClipPlane(int i, const double coefficients[4]) = 0;
    virtual void disableClipPlane(int i) = 0;
    // Fog in the haze colour for distant things, lifted for the sky; disableFog ends it.
    virtual void enableHaze() = 0;
    // Sun shadows, the visitor's choice kept like stereo; the algorithm draws them while on.
    virtual void setShadows(bool on) = 0;
    virtual bool areShadowsOn() = 0;
    // The depth of the queued things that cast shadows: not the sky, nothing see-through.
    virtual void drawQueueDepth() = 0;
    // Until endShadowLookup, drawQueue scales the sun's share of the light by what the depth maps
    // of these cascades (bound by the caller) see; the view is the modelview current at the call.
    // False when shadows cannot be drawn: drawQueue then lights as before.
    virtual bool beginShadowLookup(const ShadowCascades& cascades, scene::Light* sun) = 0;
    virtual void endShadowLookup() = 0;
    // Distant objects drawn from simplified copies, at most a pixel off. Off by default: on the
    // demo towns a copy true to the pixel is hardly ever coarse enough to draw (bench notes).
    virtual void setDetailLevels(bool on) = 0;
    virtual bool areDetailLevelsOn() = 0;
    // Makes missing copies of the scene's groups until about `triangles` triangles were taken
    // in; true when all are made. Called once a frame with a small share.
    virtual bool makeDetailLevels(std::size_t triangles) = 0;
    virtual ~IRenderer() = default;
};

}  // namespace render
}  // namespace zelvanor
