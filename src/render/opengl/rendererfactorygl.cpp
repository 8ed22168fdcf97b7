/*
 * Makes the GLRenderer that is handed out as an IRenderer.
 */
#include "render/opengl/glrenderer.h"
#include "render/rendererfactory.h"

namespace zelvanor::render {

std::unique_ptr<IRenderer> createRenderer() {
    return std::make_unique<GLRenderer>();
}

}  // namespace zelvanor::render
