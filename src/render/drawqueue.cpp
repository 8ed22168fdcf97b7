#include "render/drawqueue.h"

#include "materials/material.h"

namespace zelvanor {
namespace render {

void DrawQueue::add(materials::Material* material, const Entry& entry) {
    orders[material->getRenderOrder()][material].push_back(entry);
}

}  // namespace render
}  // namespace zelvanor
