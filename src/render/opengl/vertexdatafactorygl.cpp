/*
 * Makes the GLVertexArray that is handed out as a VertexData.
 */
#include "render/opengl/glvertexarray.h"
#include "render/vertexdatafactory.h"

namespace zelvanor::render {

std::unique_ptr<VertexData> createVertexData() {
    return std::make_unique<GLVertexArray>();
}

}  // namespace zelvanor::render
