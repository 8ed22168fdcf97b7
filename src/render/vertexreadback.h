#pragma once

#include "render/vertexdata.h"

namespace zelvanor::render {

// Upload keeps only the positions in main memory; the other attribute lists then live in buffer
// objects alone. These read them back for code that needs the whole geometry of an uploaded mesh
// (the scene file writer). Reading needs the OpenGL context the data was uploaded in.

// Whether every attribute list that upload gave up can be read back: a current context and
// buffers of the size the positions call for.
bool canReadBackAttributes(const VertexData& data);

// The list of attribute number as it was before upload: the list held, or, when upload gave it
// up, the buffer's contents read into scratch. Null when that buffer cannot be read.
const AttributeList* attributeBeforeUpload(const VertexData& data, int number,
                                           AttributeList& scratch);

}  // namespace zelvanor::render
