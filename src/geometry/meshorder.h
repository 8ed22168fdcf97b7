#pragma once

namespace zelvanor::render {
class IRenderable;
}

namespace zelvanor::geometry {

// Puts a mesh's triangles in the order the GPU's post-transform vertex cache reuses best (per
// material group) and then its vertices in the order the triangles first fetch them, so that
// drawing reads memory front to back. Vertices no group uses are dropped. Every attribute list
// as long as the positions moves with them; the shape drawn is unchanged.
void orderForDrawing(render::IRenderable& mesh);

}  // namespace zelvanor::geometry
