/*
 * Makes vertex data through one replaceable function pointer that starts at the client-side maker;
 * installing another affects only objects created afterwards.
 */
#include "render/vertexdatafactory.h"

#include "render/clientvertexdata.h"

namespace zelvanor::render {
namespace {

std::unique_ptr<VertexData> makeClientVertexData() {
    return std::make_unique<ClientVertexData>();
}

VertexDataMaker currentMaker = makeClientVertexData;

}  // namespace

std::unique_ptr<VertexData> createVertexData() {
    return currentMaker();
}

void installVertexDataMaker(VertexDataMaker maker) {
    currentMaker = maker ? maker : makeClientVertexData;
}

}  // namespace zelvanor::render
