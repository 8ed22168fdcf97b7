#include "render/drawqueue.h"

#include <algorithm>
#include <functional>

#include "materials/material.h"

namespace zelvanor {
namespace render {

void DrawQueue::add(materials::Material* material, const Entry& entry) {
    const bool unlitOpaque = material->isUnlit() && !material->getState().blend;
    items.push_back(Item{material->getRenderOrder(), unlitOpaque, material, items.size(), entry});
    sorted = false;
}

void DrawQueue::clear() {
    items.clear();
    sorted = true;
}

const std::vector<DrawQueue::Item>& DrawQueue::inDrawOrder() {
    if (sorted) return items;
    // The sequence makes every key unique, so an unstable (and allocation-free) sort keeps the
    // submission order within a material.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.unlitOpaque != b.unlitOpaque) return b.unlitOpaque;
        if (a.material != b.material)
            return std::less<materials::Material*>()(a.material, b.material);
        return a.sequence < b.sequence;
    });
    sorted = true;
    return items;
}

}  // namespace render
}  // namespace zelvanor
