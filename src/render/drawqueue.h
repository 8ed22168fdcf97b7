#pragma once

#include <cstddef>
#include <vector>

namespace zelvanor {
namespace materials {
class IMaterialGroup;
class Material;
}  // namespace materials
namespace math {
class ITransform;
}

namespace render {

class VertexData;

// Material groups waiting to be drawn, put in an order in which each material is applied once:
// by render order ascending, unlit opaque materials after the others of their order, then by
// material (pointer order), then in submission order. The sky is unlit and surrounds the town:
// drawn before it, it would be shaded wherever the town then hides it. Groups, transforms and
// materials are borrowed. The storage outlives clear(), so a queue refilled every
// frame stops allocating once it has seen its largest frame.
class DrawQueue {
public:
    struct Entry {
        materials::IMaterialGroup* group;
        math::ITransform* transform;
        // The group's own index data or one of its simplified copies.
        VertexData* indices;
    };
    struct Item {
        int order;
        bool unlitOpaque;
        materials::Material* material;
        std::size_t sequence;
        Entry entry;
    };

    void add(materials::Material* material, const Entry& entry);
    void clear();
    bool empty() const { return items.empty(); }
    // Sorted on the first call after a change; entries of one material are adjacent.
    const std::vector<Item>& inDrawOrder();

private:
    std::vector<Item> items;
    bool sorted = true;
};

}  // namespace render
}  // namespace zelvanor
