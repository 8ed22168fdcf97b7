#pragma once

#include <memory>

#include "render/vertexdata.h"

namespace zelvanor::render {

// Empty vertex data of the kind the installed graphics device draws (client-side data when none
// is installed); making it needs no OpenGL context.
std::unique_ptr<VertexData> createVertexData();

using VertexDataMaker = std::unique_ptr<VertexData> (*)();
// Null puts back the client-side data.
void installVertexDataMaker(VertexDataMaker maker);

}  // namespace zelvanor::render
