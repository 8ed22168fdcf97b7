#pragma once

#include <string>

#include "geometry/mesh.h"
#include "intObject.h"

namespace zelvanor {

// A <mesh> as an engine mesh: vertex arrays (positions 0, normals 1, texture coordinates 6,
// tangents 15, binormals 16; absent ones stay empty) and one material group per material symbol
// of its polygon primitives, every polygon split into triangles.
class intMesh : public intObject {
public:
    ~intMesh() override;

    // Null when the element could not be converted.
    geometry::Mesh* getMesh() const { return mesh; }
    // Gives up ownership; getMesh() still answers the same mesh afterwards.
    geometry::Mesh* releaseMesh();
    // Why the mesh could not be converted, in a few words; empty while nothing failed.
    const std::string& getFailure() const { return failure; }
    // The TEXCOORD set that feeds texture unit 0; by default the lowest one. Only heard before
    // the mesh is converted.
    void setTexcoordSet(int set) { texcoordSet = set; }

protected:
    void createFrom(daeElement&) override;
    void fromCOLLADA() override;

private:
    geometry::Mesh* mesh = nullptr;
    bool owned = false;
    std::string failure;
    int texcoordSet = -1;
};

}  // namespace zelvanor
