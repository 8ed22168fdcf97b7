#pragma once

#include <memory>

#include "render/vertexdata.h"

namespace zelvanor::render {

// Empty vertex data of the one kind the renderer draws; making it needs no OpenGL context.
std::unique_ptr<VertexData> createVertexData();

}  // namespace zelvanor::render
