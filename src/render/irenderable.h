#pragma once

#include <string>
#include <vector>

namespace zelvanor::materials {
class IMaterialGroup;
}

namespace zelvanor::render {

class VertexData;

// What a scene object draws: vertices plus the material groups that index them.
class IRenderable {
public:
    virtual void setName(const std::string& name) = 0;
    virtual const std::string& getName() const = 0;
    // Never null: created empty on first request.
    virtual VertexData* getVertexData() = 0;
    // The owned groups; the selector is not used (callers pass -1).
    virtual const std::vector<materials::IMaterialGroup*>& getMaterialGroups(int selector) = 0;
    // Merges a copy of the group's indices into the group with the same material id, or into a
    // new group; the caller keeps ownership of the group passed.
    virtual void addMaterialGroup(materials::IMaterialGroup* group) = 0;
    virtual int getVertexCount() const = 0;
    virtual std::string getTypeName() const = 0;
    virtual ~IRenderable() = default;
};

}  // namespace zelvanor::render
