#pragma once

#include <array>

#include "render/vertexdata.h"

namespace zelvanor::render {

// Vertex data that stays in main memory: what meshes hold where no graphics device makes theirs
// (tools, tests without a context). Upload keeps every list; binding does nothing.
class ClientVertexData : public VertexData {
public:
    const IndexList& getIndices() const override { return clientIndices(); }
    const AttributeList& getGenericAttribute(int number) const override;
    void setGenericAttribute(int number, AttributeList list, unsigned location) override;
    void setAttributeLocation(int number, unsigned location) override;
    bool upload() override { return true; }
    void bind(int) override {}
    void bindAll() override {}
    void unbind() override {}
    const IndexList& getIndexList() const override { return clientIndices(); }

private:
    std::array<unsigned, kGenericAttributes> locations{};
};

}  // namespace zelvanor::render
