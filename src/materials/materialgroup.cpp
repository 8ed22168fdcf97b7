#include "materials/materialgroup.h"

#include <cmath>

#include "engine/logger.h"
#include "render/irenderable.h"
#include "render/opengl/glvertexarray.h"

namespace zelvanor::materials {
namespace {

float finiteOrOne(float factor) {
    return std::isfinite(factor) ? factor : 1.0f;
}

}  // namespace

MaterialGroup::MaterialGroup() = default;
MaterialGroup::~MaterialGroup() = default;

render::VertexData* MaterialGroup::getIndexData() {
    if (!indexData) indexData = std::make_unique<render::GLVertexArray>();
    return indexData.get();
}

void MaterialGroup::setIndices(render::IndexList list) {
    getIndexData()->setIndices(std::move(list));
}

void MaterialGroup::scaleTextureCoordinates(float repeatU, float repeatV, float coverageU,
                                            float coverageV) {
    const float su = repeatU / coverageU;
    const float sv = repeatV / coverageV;
    if (!std::isfinite(su) || !std::isfinite(sv)) {
        ZV_LOG(LOG_WARN, "Texture scale with zero coverage (%.2f,%.2f) kept on that axis",
               coverageU, coverageV);
    }
    if (!parent) return;
    render::AttributeList& coordinates =
        parent->getVertexData()->editAttribute(render::ATTRIBUTE_TEXCOORD0);
    std::vector<bool> visited(coordinates.size(), false);
    for (std::uint32_t index : getIndexData()->getIndexList()) {
        if (index >= coordinates.size() || visited[index]) continue;
        visited[index] = true;
        coordinates[index].x *= finiteOrOne(su);
        coordinates[index].y *= finiteOrOne(sv);
    }
}

}  // namespace zelvanor::materials
