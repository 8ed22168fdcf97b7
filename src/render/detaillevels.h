#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "render/vertexdata.h"

namespace zelvanor::render {

// One simplified copy of a material group's triangles, as indices into the mesh's own vertices.
// error is the object-space length under which its difference from the full triangles stays:
// meshoptimizer's bound on how far the surface moved, and the longest edge of the copy, since
// light and haze are worked out at the corners and spread over each triangle.
struct SimplifiedTriangles {
    IndexList indices;
    float error = 0.0f;
};

// Each copy simplified from the one before, to about half its triangles, errors ascending; none
// for a group too small to gain. Material and piece borders are kept where they are, so copies
// of neighbouring groups and pieces drawn at different levels do not crack apart. `others` are
// the vertex lists besides the positions (normals, texture coordinates, colours; null or of
// another length when absent): where they part at one position, the seam is kept too.
std::vector<SimplifiedTriangles> simplifyTriangles(const AttributeList& positions,
                                                   const std::vector<const AttributeList*>& others,
                                                   const IndexList& indices);

// The copies of one group ready to draw, coarsest last.
class DetailLevels {
public:
    struct Level {
        std::unique_ptr<VertexData> indices;
        float error;
    };

    DetailLevels() = default;
    // Errors ascending.
    explicit DetailLevels(std::vector<Level> levels) : levels(std::move(levels)) {}

    // Index data made by the installed graphics device, uploaded.
    static std::unique_ptr<DetailLevels> make(const AttributeList& positions,
                                              const std::vector<const AttributeList*>& others,
                                              const IndexList& indices);
    const std::vector<Level>& getLevels() const { return levels; }

private:
    std::vector<Level> levels;
};

}  // namespace zelvanor::render
