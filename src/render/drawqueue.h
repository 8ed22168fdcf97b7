#pragma once

#include <map>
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

// Material groups waiting to be drawn, grouped so that each material is applied once: by render
// order ascending, then by material (pointer order), then in submission order. Groups,
// transforms and materials are borrowed.
class DrawQueue {
public:
    struct Entry {
        materials::IMaterialGroup* group;
        math::ITransform* transform;
    };
    using EntryList = std::vector<Entry>;
    using MaterialMap = std::map<materials::Material*, EntryList>;
    using OrderMap = std::map<int, MaterialMap>;

    void add(materials::Material* material, const Entry& entry);
    void clear() { orders.clear(); }
    bool empty() const { return orders.empty(); }
    const OrderMap& byOrder() const { return orders; }

private:
    OrderMap orders;
};

}  // namespace render
}  // namespace zelvanor
