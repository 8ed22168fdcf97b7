#pragma once

#include <memory>
#include <string>

#include "materials/imaterialgroup.h"
#include "render/vertexdata.h"

namespace zelvanor::materials {

class MaterialGroup : public IMaterialGroup {
public:
    MaterialGroup();
    ~MaterialGroup() override;

    int getMaterialId() const override { return materialId; }
    void setMaterialId(int id) override { materialId = id; }
    const std::string& getMaterialName() const override { return materialName; }
    void setMaterialName(const std::string& name) override { materialName = name; }
    render::VertexData* getIndexData() override;
    void setParent(render::IRenderable* renderable) override { parent = renderable; }
    render::IRenderable* getParent() const override { return parent; }
    // Scales unit 0 texture coordinates of every vertex the group uses once: u by
    // repeatU / coverageU, v by repeatV / coverageV. An axis whose factor is not finite (zero
    // coverage) is left as it is; indices past the parent's coordinates are skipped.
    void scaleTextureCoordinates(float repeatU, float repeatV, float coverageU,
                                 float coverageV) override;

    const render::DetailLevels* getDetailLevels() const override { return detailLevels.get(); }
    void setDetailLevels(std::unique_ptr<render::DetailLevels> levels) override;

    virtual void setIndices(render::IndexList list);

private:
    int materialId = 0;
    render::IRenderable* parent = nullptr;
    std::string materialName = "default";
    std::unique_ptr<render::VertexData> indexData;
    std::unique_ptr<render::DetailLevels> detailLevels;
};

}  // namespace zelvanor::materials
