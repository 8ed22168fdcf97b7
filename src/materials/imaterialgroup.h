#pragma once

#include <memory>
#include <string>

namespace zelvanor::render {
class DetailLevels;
class IRenderable;
class VertexData;
}  // namespace zelvanor::render

namespace zelvanor::materials {

// The triangles of one mesh that share one material.
class IMaterialGroup {
public:
    virtual int getMaterialId() const = 0;
    virtual void setMaterialId(int id) = 0;
    virtual const std::string& getMaterialName() const = 0;
    virtual void setMaterialName(const std::string& name) = 0;
    // Holds only the triangle indices into the parent's vertices; never null.
    virtual render::VertexData* getIndexData() = 0;
    virtual void setParent(render::IRenderable* renderable) = 0;
    virtual render::IRenderable* getParent() const = 0;
    virtual void scaleTextureCoordinates(float repeatU, float repeatV, float coverageU,
                                         float coverageV) = 0;
    // Simplified copies of the triangles for distant views; null until made. New indices drop
    // them, since they were made from the old ones.
    virtual const render::DetailLevels* getDetailLevels() const = 0;
    virtual void setDetailLevels(std::unique_ptr<render::DetailLevels> levels) = 0;
    virtual ~IMaterialGroup() = default;
};

}  // namespace zelvanor::materials
