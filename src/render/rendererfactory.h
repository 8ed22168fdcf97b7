#pragma once

#include <memory>

#include "render/irenderer.h"

namespace zelvanor::render {

// The renderer the render manager draws with; making it needs no OpenGL context.
std::unique_ptr<IRenderer> createRenderer();

}  // namespace zelvanor::render
