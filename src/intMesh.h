#pragma once

#include "geometry/mesh.h"
#include "intObject.h"

namespace zelvanor {

// A <mesh> as an engine mesh: de-indexed vertex arrays (positions 0, normals 1, texture
// coordinates 6, tangents 15, binormals 16; absent ones stay empty) and one material group per
// material symbol of its <triangles>.
class intMesh : public intObject {
public:
    ~intMesh() override;

    // Null when the element could not be converted.
    geometry::Mesh* getMesh() const { return mesh; }
    // Gives up ownership; getMesh() still answers the same mesh afterwards.
    geometry::Mesh* releaseMesh();

protected:
    void createFrom(daeElement&) override;
    void fromCOLLADA() override;

private:
    geometry::Mesh* mesh = nullptr;
    bool owned = false;
};

}  // namespace zelvanor
