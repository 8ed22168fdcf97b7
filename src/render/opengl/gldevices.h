/*
 * Turns the drawing calls of the material, shader, model and camera layers into OpenGL calls, so
 * that those layers need to know only the interfaces. The classes have no data members: what they
 * set lives in the OpenGL context, which must be current. One static instance of each therefore
 * serves every caller, and a member needing construction or destruction would break their use at
 * exit.
 */
#pragma once

// The OpenGL devices the lower layers draw through; installGraphicsDevices hands them out.

#include "camera/viewdevice.h"
#include "loader/model3dsdevice.h"
#include "materials/materialdevice.h"
#include "materials/shaderdevice.h"

namespace zelvanor::render {

class GLMaterialDevice final : public materials::IMaterialDevice {
public:
    void sendColor(const materials::MaterialColor& color) override;
    void sendDefaultColor() override;
    void bindTexture(int unit, const materials::CTexture& texture) override;
    void unbindTexture(int unit, const materials::CTexture& texture) override;
    void deleteTexture(unsigned name) override;
    materials::RenderState readState() override;
    void sendState(const materials::RenderState& state) override;
    // The device keeps no record of what it last sent, so the caller has to supply the current
    // state.
    void sendStateChanges(const materials::RenderState& current,
                          const materials::RenderState& wanted) override;
};

class GLShaderDevice final : public materials::IShaderDevice {
public:
    unsigned createVertexShader() override;
    unsigned createFragmentShader() override;
    unsigned createProgram(unsigned vertexShader, unsigned fragmentShader) override;
    bool compile(unsigned shader, const std::string& source) override;
    bool link(unsigned program) override;
    std::vector<materials::ActiveUniform> activeUniforms(unsigned program) override;
    void use(unsigned program) override;
    int attributeLocation(unsigned program, const std::string& name) override;
    void sendUniform(const materials::Uniform& uniform) override;
    void deleteProgram(unsigned program, unsigned vertexShader, unsigned fragmentShader) override;
};

class GLModel3dsDevice final : public IModel3dsDevice {
public:
    void drawFaces(const Object3ds& object, const FaceGroup3ds& group) override;
    void drawVerticesAsPoints(const std::vector<Object3ds>& objects, int skipped) override;
};

// The first two methods change whichever matrix is current, so the order of calls matters;
// loadProjection leaves the modelview matrix current.
class GLViewDevice final : public IViewDevice {
public:
    void multiplyMatrix(const float* columns) override;
    void translate(float x, float y, float z) override;
    void loadProjection(const CProjection& projection) override;
    void setViewport(const CViewport& viewport) override;
};

}  // namespace zelvanor::render
