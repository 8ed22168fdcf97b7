#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "intObject.h"
#include "materials/materialgroup.h"

namespace zelvanor {

// A <triangles> list as a material group named after its material symbol. With one shared index
// per corner the group takes the indices as they are; with several input offsets the owning
// mesh de-indexes the corners and fills the group itself.
class intTriangles : public intObject {
public:
    materials::MaterialGroup* getGroup() const { return group.get(); }
    // Index values per corner in <p>: the highest input offset plus one.
    std::size_t getStride() const;
    // Corners the <p> list really holds: 3 x count, or fewer when <p> is short.
    std::size_t getCornerCount() const;
    static std::uint32_t toIndex(std::uint64_t value);

protected:
    void createFrom(daeElement&) override;
    void fromCOLLADA() override;

private:
    std::unique_ptr<materials::MaterialGroup> group;
};

}  // namespace zelvanor
