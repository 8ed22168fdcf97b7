/*
 * Imports a small COLLADA document, saves it as a scene file, loads that file into a second scene
 * and compares the two. The comparison goes through plain summaries, because the scenes hold
 * separate objects whose pointers can't be equal. Summaries cover names, matrices, attributes,
 * index lists and material names; the material properties are then compared one by one. The import
 * has to succeed first, since it supplies both the input of the save and the expected values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colladatestdocs.h"
#include "loader/cboloader.h"
#include "loader/colladaloader.h"
#include "materials/imaterialgroup.h"
#include "scene/isceneobject.h"
#include "scene/octreescene.h"

namespace {

using namespace orvant::test::dae;
using orvant::test::TempFile;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;

// What one object amounts to, read through the scene's interfaces only.
struct ObjectSummary {
    std::string name;
    std::vector<float> matrix;
    std::vector<float> positions, normals, texcoords;
    // One index list per material group; materials holds the matching name at the same position.
    std::vector<std::vector<std::uint32_t>> groups;
    std::vector<std::string> materials;

    // Floats are compared exactly, without a tolerance, so a value that was rounded on its way
    // through the file makes the summaries differ.
    bool operator==(const ObjectSummary& o) const {
        return name == o.name && matrix == o.matrix && positions == o.positions &&
               normals == o.normals && texcoords == o.texcoords && groups == o.groups &&
               materials == o.materials;
    }
};

// Lays the vectors end to end, three floats each, so two entries give six values. Texture
// coordinates keep their third component too.
std::vector<float> flat(const zelvanor::render::AttributeList& list) {
    std::vector<float> values;
    for (const auto& v : list) values.insert(values.end(), {v.x, v.y, v.z});
    return values;
}

// Keeps the order in which the scene lists its objects, so a comparison by position also checks
// that order.
std::vector<ObjectSummary> summarize(OctreeScene& scene) {
    std::vector<ObjectSummary> all;
    for (ISceneObject* object : *scene.getAllObjects()) {
        ObjectSummary s;
        s.name = object->getName();
        const float* m = object->getTransform()->getMatrix()->data();
        // Copies the 16 matrix values, so the summary doesn't depend on the transform staying
        // alive.
        s.matrix.assign(m, m + 16);
        auto* data = object->getRenderable()->getVertexData();
        s.positions = flat(data->getAttribute(0));
        s.normals = flat(data->getAttribute(1));
        s.texcoords = flat(data->getAttribute(6));
        for (auto* group : object->getRenderable()->getMaterialGroups(-1)) {
            s.groups.push_back(group->getIndexData()->getIndexList());
            auto* material = scene.getMaterialById(group->getMaterialId());
            // Group ids are turned into names to show that they still lead to the right material.
            // An id that leads nowhere becomes \"?\" instead of a null dereference.
            s.materials.push_back(material ? material->getName() : "?");
        }
        all.push_back(s);
    }
    return all;
}

TEST(ColladaCboRoundTripTest, SavedImportReadsBackTheSameObjectsMeshesAndMaterials) {
    // Both materials below use this one effect, so they share a colour and are told apart by name
    // and id.
    const std::string effects =
        "<effect id=\"fx\"><profile_COMMON><technique sid=\"t\"><lambert><diffuse><color>"
        "0.5 0.25 0 1</color></diffuse></lambert></technique></profile_COMMON></effect>";
    // Four positions and four texture coordinates, but a single normal that every corner uses.
    // Index pairs follow the offsets: the first number picks the vertex and its texture
    // coordinate, the second the normal. \"0 0 1 0 2 0\" is therefore corners 0, 1, 2 with normal
    // 0, and the second list adds 0, 2, 3 to complete the quad.
    std::string body =
        source("pos", {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 3) + source("nrm", {0, 0, 1}, 3) +
        source("uv", {0, 0, 1, 0, 1, 1, 0, 1}, 2) + vertices("vtx", {"POSITION"}, {"pos"}) +
        triangles(
            "wall", 1,
            input("VERTEX", "vtx", 0) + input("NORMAL", "nrm", 1) + input("TEXCOORD", "uv", 0),
            "0 0 1 0 2 0") +
        triangles(
            "glass", 1,
            input("VERTEX", "vtx", 0) + input("NORMAL", "nrm", 1) + input("TEXCOORD", "uv", 0),
            "0 0 2 0 3 0");
    // The node's matrix moves by 4, 5 and 6 along the axes. Three different values make a lost or
    // swapped translation visible in the comparison.
    TempFile dae(".dae",
                 document(library("effects", effects) +
                          library("materials",
                                  "<material id=\"wall\" name=\"RebocoGrey\"><instance_effect "
                                  "url=\"#fx\"/></material><material id=\"glass\" name=\"Vidro1\">"
                                  "<instance_effect url=\"#fx\"/></material>") +
                          library("geometries", geometry("g", "House", body)) +
                          library("visual_scenes",
                                  "<visual_scene id=\"vs\"><node name=\"a\"><matrix>1 0 0 4 0 1 0 "
                                  "5 0 0 1 6 0 0 0 1</matrix><instance_geometry url=\"#g\"/>"
                                  "</node></visual_scene>")));
    OctreeScene imported;
    zelvanor::LoadResult loaded =
        zelvanor::SceneFactory().load(&imported, "file://" + dae.getPath());
    ASSERT_TRUE(loaded) << loaded.message();
    // Starts out empty, so whatever the load finds was written by the save.
    TempFile cbo(".cbo", "");
    ASSERT_TRUE(zelvanor::CboLoader::save(&imported, cbo.getPath()));
    OctreeScene readBack;
    zelvanor::LoadResult read = zelvanor::CboLoader::load(&readBack, cbo.getPath());
    ASSERT_TRUE(read) << read.message();

    std::vector<ObjectSummary> before = summarize(imported);
    std::vector<ObjectSummary> after = summarize(readBack);
    // One node placing one geometry gives one object; its two triangle lists become two material
    // groups, not two objects.
    ASSERT_EQ(before.size(), 1u);
    // Pins the names of the import itself. Without this, two summaries that both hold \"?\" would
    // compare equal.
    EXPECT_EQ(before[0].materials, (std::vector<std::string>{"RebocoGrey", "Vidro1"}));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after[0] == before[0]);
    for (const char* name : {"RebocoGrey", "Vidro1"}) {
        auto* original = imported.getMaterial(imported.getMaterialIndex(name));
        // Looked up by name in each scene, so the two scenes needn't hold their materials at the
        // same index.
        auto* copy = readBack.getMaterial(readBack.getMaterialIndex(name));
        ASSERT_NE(copy, nullptr) << name;
        // The summaries only showed that ids resolve to the right names; here the id itself has to
        // survive the file.
        EXPECT_EQ(copy->getMaterialId(), original->getMaterialId()) << name;
        EXPECT_EQ(copy->getTransparent(), original->getTransparent()) << name;
        // The scene file keeps every colour but the ambient one, which it resets on reading.
        EXPECT_TRUE(copy->getColor().getDiffuse().equals(original->getColor().getDiffuse()))
            << name;
        EXPECT_TRUE(copy->getColor().getEmission().equals(original->getColor().getEmission()))
            << name;
    }
}

}  // namespace
