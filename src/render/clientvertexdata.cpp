/*
 * Stores generic vertex attributes and their locations in main memory, ignoring numbers outside
 * the generic range.
 */
#include "render/clientvertexdata.h"

namespace zelvanor::render {

const AttributeList& ClientVertexData::getGenericAttribute(int number) const {
    return isGenericNumber(number) ? getAttribute(number) : emptyAttributeList();
}

void ClientVertexData::setGenericAttribute(int number, AttributeList list, unsigned location) {
    if (!isGenericNumber(number) || list.empty()) return;
    setAttribute(number, std::move(list));
    unsigned& stored = locations[number - ATTRIBUTE_GENERIC_FIRST];
    // A location already set stays when the list is replaced; only setAttributeLocation overwrites
    // it, and 0 counts as unset.
    if (stored == 0) stored = location;
}

void ClientVertexData::setAttributeLocation(int number, unsigned location) {
    if (isGenericNumber(number)) locations[number - ATTRIBUTE_GENERIC_FIRST] = location;
}

}  // namespace zelvanor::render
