#pragma once

#include <memory>
#include <string>
#include <vector>

#include "materials/imaterialgroup.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"

namespace zelvanor::geometry {

// All vertices of a piece of geometry plus the material groups that index them. Owns both.
class Mesh : public render::IRenderable {
public:
    Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh() override;

    void setName(const std::string& value) override { name = value; }
    const std::string& getName() const override { return name; }
    render::VertexData* getVertexData() override;
    const std::vector<materials::IMaterialGroup*>& getMaterialGroups(int selector) override;
    void addMaterialGroup(materials::IMaterialGroup* group) override;
    int getVertexCount() const override;
    std::string getTypeName() const override { return "Mesh"; }

    // Takes group over as the mesh's last group, as it is: unlike addMaterialGroup it is never
    // merged into a group of the same material id.
    void appendMaterialGroup(std::unique_ptr<materials::IMaterialGroup> group);
    // Appends source's vertices and merges its groups by material id. The source groups' index
    // lists are shifted in place, so the source is not drawn afterwards.
    void addMesh(render::IRenderable& source);
    // Appends only the vertices group uses out of source (positions, normals, unit 0 texture
    // coordinates, tangents, binormals; absent ones stay absent), rewrites group's indices in
    // place to the new vertices and merges the group. Throws std::out_of_range, before changing
    // anything, when group references a vertex a present source attribute does not have.
    void addGroupGeometry(materials::IMaterialGroup& group, render::IRenderable& source);

private:
    std::unique_ptr<render::VertexData> vertexData;
    std::vector<materials::IMaterialGroup*> materialGroups;
    std::string name;
};

}  // namespace zelvanor::geometry
