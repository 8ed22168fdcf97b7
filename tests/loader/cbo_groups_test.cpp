/*
 * Saves a scene with one object, loads the file into a second scene and checks that the mesh's
 * material groups come back in the same number and order. meshWithGroups looks up each group's
 * material id by name, so the materials must be in the scene before it is called. The file is
 * deleted as soon as it is loaded, and the checks then read only the second scene and the list of
 * recipes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cbo_fixture.h"
#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"

namespace {

using zelvanor::geometry::Mesh;
using zelvanor::math::Vec3;
using zelvanor::render::IndexList;
using zelvanor::scene::OctreeScene;

struct GroupRecipe {
    std::string material;
    IndexList indices;
};

// A mesh whose groups are kept exactly as listed, neighbours with one material included.
Mesh* meshWithGroups(OctreeScene& scene, const std::vector<GroupRecipe>& groups) {
    auto* mesh = new Mesh();
    mesh->setName("facade");
    zelvanor::render::AttributeList positions;
    // Nine vertices, x from 0 to 8, cover the highest index the recipes use, 8.
    for (int v = 0; v < 9; ++v) positions.push_back(Vec3(static_cast<float>(v), 0, 0));
    mesh->getVertexData()->setAttribute(0, positions);
    for (const GroupRecipe& recipe : groups) {
        auto group = std::make_unique<zelvanor::materials::MaterialGroup>();
        group->setMaterialName(recipe.material);
        group->setMaterialId(scene.getMaterialIndex(recipe.material));
        group->setIndices(recipe.indices);
        mesh->appendMaterialGroup(std::move(group));
    }
    return mesh;
}

TEST(CboGroupsTest, GroupsSharingAMaterialComeBackSeparateAndInOrder) {
    OctreeScene source;
    for (const char* name : {"stone", "glass"}) {
        zelvanor::materials::Material material;
        material.setName(name);
        source.addMaterial(material);
    }
    // Joining neighbours with one material would leave three groups, and joining by material would
    // leave two. The last group returns to stone with its indices reversed, so a changed order of
    // groups or indices shows as well.
    const std::vector<GroupRecipe> groups = {
        {"stone", {0, 1, 2}}, {"stone", {3, 4, 5}}, {"glass", {6, 7, 8}}, {"stone", {2, 1, 0}}};
    auto* object = new zelvanor::scene::SceneObject();
    object->setName("house");
    object->setTransform(new zelvanor::math::SimpleTransform());
    object->setRenderable(meshWithGroups(source, groups));
    source.add(object);
    ASSERT_EQ(groups.size(), object->getRenderable()->getMaterialGroups(-1).size());

    std::string path = cbotest::tempPath("groups");
    ASSERT_TRUE(zelvanor::CboLoader::save(&source, path));
    OctreeScene copy;
    ASSERT_TRUE(zelvanor::CboLoader::load(&copy, path));
    std::remove(path.c_str());

    ASSERT_EQ(1u, copy.getAllObjects()->size());
    zelvanor::render::IRenderable* mesh = copy.getAllObjects()->front()->getRenderable();
    ASSERT_NE(nullptr, mesh);
    const auto& read = mesh->getMaterialGroups(-1);
    ASSERT_EQ(groups.size(), read.size());
    for (std::size_t g = 0; g < read.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(groups[g].material, read[g]->getMaterialName());
        // Ids are places in one scene's material list, so the expected one is looked up in the
        // loaded scene, not the source.
        EXPECT_EQ(copy.getMaterialIndex(groups[g].material), read[g]->getMaterialId());
        EXPECT_EQ(groups[g].indices, read[g]->getIndexData()->getIndexList());
        EXPECT_EQ(mesh, read[g]->getParent());
    }
}

}  // namespace
