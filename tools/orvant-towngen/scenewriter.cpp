/*
 * Moves finished mesh batches into an octree scene and saves it. Each batch is filed under a
 * material name, which is looked up in the edition's palette to build the material, and the
 * batch's points then become one scene object that uses it. Materials hold plain pointers to their
 * textures, so the texture list has to live until the save is done. The batches are emptied on the
 * way, so a set of pieces can be written only once.
 */
#include "scenewriter.h"

#include <memory>

#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "loader/materialtable.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "materials/nameonlytexture.h"
#include "math/simpletransform.h"
#include "palette.h"
#include "render/vertexdata.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"

namespace towngen {
namespace {

using zelvanor::math::Vec3;
using zelvanor::render::AttributeList;

// The scene file stores texture names, and the generator has no display to upload images to.
class NamedTexture : public zelvanor::materials::NameOnlyTexture {
public:
    explicit NamedTexture(const std::string& file) { load(file); }
};

// "telha.jpg" becomes "telha-NM.jpg". The name needs a dot: without one the second substr throws
// std::out_of_range.
std::string normalMapName(const std::string& file) {
    std::size_t dot = file.rfind('.');
    return file.substr(0, dot) + "-NM" + file.substr(dot);
}

// The material gets plain pointers while keep owns the textures; when keep grows, the unique_ptrs
// move but the textures stay where they are. Slot 0 takes the colour image and slot 1 the normal
// map.
zelvanor::materials::Material makeMaterial(const MaterialRecipe& recipe, const std::string& dir,
                                           std::vector<std::unique_ptr<NamedTexture>>& keep) {
    zelvanor::materials::Material material;
    material.setName(recipe.name);
    material.getColor().setDiffuse(
        {recipe.diffuse[0], recipe.diffuse[1], recipe.diffuse[2], recipe.diffuse[3]});
    keep.push_back(std::make_unique<NamedTexture>(dir + recipe.texture));
    material.getTextures().setTexture(0, keep.back().get());
    keep.push_back(std::make_unique<NamedTexture>(dir + normalMapName(recipe.texture)));
    material.getTextures().setTexture(1, keep.back().get());
    // Comes last so that the table is applied to a material whose name, colour and textures are
    // already set.
    zelvanor::applyMaterialTable(material);
    return material;
}

AttributeList toList(const std::vector<P3>& points) {
    AttributeList list;
    list.reserve(points.size());
    for (const P3& p : points) list.push_back(p.vec());
    return list;
}

zelvanor::scene::SceneObject* makeObject(const Batch& batch, int materialId,
                                         const std::string& name) {
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->setName(name);
    auto* data = mesh->getVertexData();
    data->setAttribute(zelvanor::render::ATTRIBUTE_POSITION, toList(batch.positions));
    data->setAttribute(zelvanor::render::ATTRIBUTE_NORMAL, toList(batch.normals));
    data->setAttribute(zelvanor::render::ATTRIBUTE_TEXCOORD0, toList(batch.texcoords));
    data->setGenericAttribute(zelvanor::render::ATTRIBUTE_TANGENT, toList(batch.tangents), 0);
    data->setGenericAttribute(zelvanor::render::ATTRIBUTE_BINORMAL, toList(batch.binormals), 0);
    auto* group = new zelvanor::materials::MaterialGroup();
    group->setMaterialName(name);
    group->setMaterialId(materialId);
    group->setParent(mesh);
    // No vertices are shared: the indices simply count 0, 1, 2 and so on, so every three positions
    // in a row form a triangle.
    zelvanor::render::IndexList indices(batch.positions.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint32_t>(i);
    group->setIndices(std::move(indices));
    mesh->addMaterialGroup(group);
    auto* object = new zelvanor::scene::SceneObject();
    object->setName(name);
    object->setTransform(new zelvanor::math::SimpleTransform());
    object->setRenderable(mesh);
    return object;
}

}  // namespace

bool writeSceneFile(const std::string& path, TownEdition edition,
                    const std::vector<MeshBuilder*>& pieces, const std::string& texturesDir) {
    // Declared before the scene, so it is destroyed after it and the materials' pointers hold for
    // the scene's whole life.
    std::vector<std::unique_ptr<NamedTexture>> textures;
    zelvanor::scene::OctreeScene scene;
    int added = 0;
    for (MeshBuilder* piece : pieces)
        for (auto& [name, batch] : piece->batches()) {
            if (batch.positions.empty()) continue;
            for (const MaterialRecipe& recipe : allMaterials(edition))
                if (recipe.name == name) {
                    int id = scene.addMaterial(makeMaterial(recipe, texturesDir, textures));
                    scene.add(makeObject(batch, id, name));
                    ++added;
                }
            batch = Batch();  // the scene holds its own copy now
        }
    // An empty scene counts as a failure, and no file is written for it.
    if (added == 0) return false;
    scene.build();
    return zelvanor::CboLoader::save(&scene, path);
}

}  // namespace towngen
