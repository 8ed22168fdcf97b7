/*
 * Forwards both questions to virtual methods of the vertex data, so each kind answers for its own
 * storage.
 */
#include "render/vertexreadback.h"

namespace zelvanor::render {

bool canReadBackAttributes(const VertexData& data) {
    return data.canReadBackAttributes();
}

const AttributeList* attributeBeforeUpload(const VertexData& data, int number,
                                           AttributeList& scratch) {
    return data.attributeBeforeUpload(number, scratch);
}

}  // namespace zelvanor::render
