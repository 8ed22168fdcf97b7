/*
 * Holds one material's triangles as indices into the parent's vertices, and rescales the texture
 * coordinates those indices reach. The scaling writes to the parent's own vertex data, so groups
 * that share a vertex each scale it, and repeated calls multiply up.
 */
#include "materials/materialgroup.h"

#include <cmath>

#include "engine/logger.h"
#include "render/detaillevels.h"
#include "render/irenderable.h"
#include "render/vertexdatafactory.h"

namespace zelvanor::materials {
namespace {

float finiteOrOne(float factor) {
    return std::isfinite(factor) ? factor : 1.0f;
}

// Vertices are visited once however many triangles share them; indices past the coordinate list
// (a mesh without texture coordinates) are skipped.
void scaleEachVertexOnce(render::AttributeList& coordinates, const render::IndexList& indices,
                         float su, float sv) {
    // With triangles 0 1 2 and 2 1 3, vertices 1 and 2 come up twice; without this record a factor
    // of 2 would scale them by 4.
    std::vector<bool> visited(coordinates.size(), false);
    for (std::uint32_t index : indices) {
        if (index >= coordinates.size() || visited[index]) continue;
        visited[index] = true;
        coordinates[index].x *= su;
        coordinates[index].y *= sv;
    }
}

}  // namespace

// Defined here, where DetailLevels is a complete type, as the unique_ptr member needs for
// deletion.
MaterialGroup::MaterialGroup() = default;
MaterialGroup::~MaterialGroup() = default;

render::VertexData* MaterialGroup::getIndexData() {
    // Made on first request, so a group without indices hands out an empty list instead of null.
    if (!indexData) indexData = render::createVertexData();
    return indexData.get();
}

void MaterialGroup::setIndices(render::IndexList list) {
    getIndexData()->setIndices(std::move(list));
    detailLevels.reset();
}

void MaterialGroup::setDetailLevels(std::unique_ptr<render::DetailLevels> levels) {
    detailLevels = std::move(levels);
}

void MaterialGroup::scaleTextureCoordinates(float repeatU, float repeatV, float coverageU,
                                            float coverageV) {
    const float su = repeatU / coverageU;
    const float sv = repeatV / coverageV;
    // A repeat of 2 over a coverage of 0 gives infinity, which finiteOrOne turns into 1 below; the
    // other axis is still scaled.
    if (!std::isfinite(su) || !std::isfinite(sv)) {
        ZV_LOG(LOG_WARN, "Texture coverage (%.2f,%.2f) gives no finite scale; axis left as it is",
               coverageU, coverageV);
    }
    if (!parent) return;
    scaleEachVertexOnce(parent->getVertexData()->editAttribute(render::ATTRIBUTE_TEXCOORD0),
                        getIndexData()->getIndexList(), finiteOrOne(su), finiteOrOne(sv));
}

}  // namespace zelvanor::materials
