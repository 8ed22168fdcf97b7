#include "render/opengl/gldevices.h"

#include "render/graphicsdriver.h"
#include "render/opengl/glvertexarray.h"
#include "render/vertexdatafactory.h"

namespace zelvanor::render {
namespace {

// Stateless and constant-initialised: they outlive every object that calls them at exit.
GLMaterialDevice materialDevice;
GLShaderDevice shaderDevice;
GLModel3dsDevice model3dsDevice;
GLViewDevice viewDevice;

std::unique_ptr<VertexData> makeGLVertexArray() {
    return std::make_unique<GLVertexArray>();
}

}  // namespace

void installGraphicsDevices() {
    materials::installMaterialDevice(&materialDevice);
    materials::installShaderDevice(&shaderDevice);
    installModel3dsDevice(&model3dsDevice);
    installViewDevice(&viewDevice);
    installVertexDataMaker(makeGLVertexArray);
}

}  // namespace zelvanor::render
