#pragma once

#include <map>
#include <set>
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
    // The mesh whose unit 0 texture coordinates come from the TEXCOORD set wanted (as
    // setTexcoordSet chooses it): the converted mesh when that set reads as it does, else a mesh
    // converted again for the set, once per set. Null when the element could not be converted.
    geometry::Mesh* meshForSet(int wanted);
    // Gives up ownership of one of the element's meshes; they still answer the same afterwards.
    void releaseMesh(geometry::Mesh* released);
    // Why the mesh could not be converted, in a few words; empty while nothing failed.
    const std::string& getFailure() const { return failure; }
    // The TEXCOORD set that feeds texture unit 0; by default the lowest one. Only heard before
    // the mesh is converted.
    void setTexcoordSet(int set) { texcoordSet = set; }

protected:
    void createFrom(daeElement&) override;
    void fromCOLLADA() override;

private:
    // The set a wanted set reads: itself when some primitive has it, else the default (-1).
    int effectiveSet(int wanted) const;

    geometry::Mesh* mesh = nullptr;
    std::string failure;
    int texcoordSet = -1;
    // Every mesh made for the element, by the set it reads, and which of them it still owns.
    std::map<int, geometry::Mesh*> bySet;
    std::set<geometry::Mesh*> owned;
};

}  // namespace zelvanor
