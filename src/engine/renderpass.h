#pragma once

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "camera/ccamera.h"
#include "camera/cprojection.h"
#include "engine/rendertargettexture.h"
#include "render/framebufferobjects.h"

namespace zelvanor {

class CEditorModel;
class TextReader;

// One drawing of one model through the pass's own camera, into the window or into up to four
// colour textures of a framebuffer.
class RenderPass {
public:
    static constexpr int kMaxTargets = 4;
    static constexpr int kDefaultTargetSize = 512;
    static constexpr int kRgba = 0x1908;  // GL_RGBA

    RenderPass();
    ~RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    // Has the framebuffer and its targets (re)made for the current count, size and format by the
    // next render, which runs with a current context; no OpenGL call here, so that projects
    // read without one.
    void setup();
    void setTargetSize(int size);
    // Makes the targets setup asked for, binds the framebuffer when the targets are in use,
    // clears, draws the model.
    void render();

    // Reads the section after its "PASS #" line up to and including "END PASS", then asks for
    // the targets (setup). Relative paths resolve against folder. False when the input ended first.
    bool read(TextReader& in, const std::string& folder);
    void write(std::ostream& out, const std::string& folder) const;

    // A file whose name has the extension "3ds" becomes the pass's (owned) model; any other
    // name leaves the pass without a model. False when there is no model afterwards.
    bool loadModel(const std::string& name, const std::string& directory);

    CEditorModel* getModel() const { return model; }
    // The pass does not own a model given here.
    void setModel(CEditorModel* value);
    CCamera* getCamera() const { return camera.get(); }
    CProjection& getProjection() { return *projection; }

    int getTargetSize() const { return targetSize; }
    int getTargetCount() const { return targetCount; }
    // Clamped to 0..kMaxTargets with a WARN line; takes effect at the next setup.
    void setTargetCount(int count);
    bool getUseTargets() const { return useTargets; }
    void setUseTargets(bool value) { useTargets = value; }
    int getTargetFormat() const { return targetFormat; }
    void setTargetFormat(int format) { targetFormat = format; }
    bool getClearColour() const { return clearColour; }
    void setClearColour(bool value) { clearColour = value; }
    bool getClearDepth() const { return clearDepth; }
    void setClearDepth(bool value) { clearDepth = value; }
    int getCameraAttachment() const { return cameraAttachment; }
    void setCameraAttachment(int value) { cameraAttachment = value; }

    // 0 while the pass draws to the window, and until its first render.
    unsigned getFramebuffer() const { return objects ? objects->framebuffer : 0; }
    unsigned getDepthBuffer() const { return objects ? objects->depthBuffer : 0; }
    // Record i (0..kMaxTargets-1) of the colour targets; null out of range.
    RenderTargetTexture* getTarget(int index) const;

private:
    void reset();
    bool readLine(TextReader& in, const std::string& line, const std::string& folder,
                  std::string& name);
    bool readMaterialMap(TextReader& in);
    void storeMapLine(const std::string& line, int index);
    bool readCamera(TextReader& in, const std::string& keyword);
    void writeMaterialMap(std::ostream& out) const;
    std::string mapLine(int index, const std::string& library, const std::string& material) const;
    std::string modelPathFor(const std::string& folder) const;

    void makeTargets();
    bool targetSizeUsable() const;
    void releaseFramebuffer();
    void createFramebuffer();

    CEditorModel* model = nullptr;
    std::unique_ptr<CEditorModel> ownedModel;
    std::unique_ptr<CCamera> camera;
    std::unique_ptr<CProjection> projection;
    int cameraAttachment = 0;
    std::unique_ptr<render::FramebufferObjects> objects;
    bool targetsWanted = false;
    std::array<std::unique_ptr<RenderTargetTexture>, kMaxTargets> targets;
    bool clearColour = true;
    bool clearDepth = true;
    int targetFormat = kRgba;
    int targetSize = kDefaultTargetSize;
    int targetCount = 0;
    bool useTargets = false;
};

}  // namespace zelvanor
