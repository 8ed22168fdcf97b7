/*
 * Saves scenes with CboLoader::save, loads them into a second scene and compares the two, so a
 * field that writer and reader treat differently shows up as a mismatch. The helpers build the
 * input: meshAt makes a mesh, object wraps it with a name and a transform, and fillSource combines
 * these with two materials into a scene of octree nodes and plain objects. The remaining tests
 * check the bytes of an empty scene, the absence of an optional section, the limit on name length
 * and the rule for stored texture names. Tests that write a file remove it themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <numeric>
#include <vector>

#include "cbo_fixture.h"
#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "scene/octree.h"
#include "scene/octreenode.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "support/log_capture.h"

namespace {

using zelvanor::math::Vec3;
using zelvanor::math::Vec4;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeNode;
using zelvanor::scene::OctreeScene;

// Triangles near p with normals, unit 0 texture coordinates and (when asked) tangents.
zelvanor::geometry::Mesh* meshAt(const std::string& name, const Vec3& p, int triangles,
                                 int materialId, bool tangents = false) {
    zelvanor::render::AttributeList positions, normals, texcoords;
    for (int t = 0; t < triangles; ++t) {
        // The offset repeats every 50 triangles, so t = 0 and t = 50 give the same corners, and
        // even 20000 triangles stay within 0.05 of p on each axis. A large mesh therefore stays in
        // one small region of space.
        float d = 0.001f * static_cast<float>(t % 50);
        positions.insert(positions.end(), {Vec3(p.x + d, p.y, p.z), Vec3(p.x + 0.01f, p.y + d, p.z),
                                           Vec3(p.x, p.y + 0.01f, p.z + 0.01f)});
    }
    for (std::size_t v = 0; v < positions.size(); ++v) {
        // Normals cycle through three values and texture coordinates through two, so neighbouring
        // vertices differ and data shifted by one vertex does not compare equal.
        normals.push_back(Vec3(0, 1, static_cast<float>(v % 3)));
        texcoords.push_back(Vec3(static_cast<float>(v % 2), 0.25f, 0));
    }
    auto* mesh = new zelvanor::geometry::Mesh();
    mesh->setName(name);
    auto* data = mesh->getVertexData();
    // Each attribute list must have one entry per vertex. Tangents are optional so that a scene
    // can mix meshes with and without them.
    if (tangents)
        data->setAttribute(15, zelvanor::render::AttributeList(positions.size(), Vec3(1, 0, 0)));
    data->setAttribute(1, normals);
    data->setAttribute(6, texcoords);
    data->setAttribute(0, positions);
    zelvanor::materials::MaterialGroup group;
    group.setMaterialId(materialId);
    group.setMaterialName(materialId ? "glass" : "stone");
    // No vertex is shared between triangles, so the indices just count up from 0 to 3 * triangles
    // - 1.
    zelvanor::render::IndexList indices(positions.size());
    std::iota(indices.begin(), indices.end(), 0u);
    group.setIndices(indices);
    mesh->addMaterialGroup(&group);
    return mesh;
}

// Even with dx = 0 the object is moved up by 0.5, so no object made here has an identity transform
// that could hide a lost one.
ISceneObject* object(const std::string& name, zelvanor::render::IRenderable* mesh, float dx) {
    auto* o = new zelvanor::scene::SceneObject();
    o->setName(name);
    o->setRenderable(mesh);
    o->setTransform(new zelvanor::math::SimpleTransform());
    o->getTransform()->translate(dx, 0.5f, 0);
    return o;
}

// Materials, an octree of three levels whose root and one child have no mesh, and plain objects
// added afterwards, two of them sharing a mesh.
void fillSource(OctreeScene& scene) {
    // The order of adding gives stone the number 0 and glass the number 1, which are the ids the
    // mesh groups use. The id 2 set on glass is a field of the material itself and is compared
    // separately.
    zelvanor::materials::Material stone, glass;
    stone.setName("stone");
    stone.getColor().setSpecular(Vec4(0.5f, 0.4f, 0.3f, 1));
    stone.getColor().setShininess(7);
    stone.getState().fog = true;
    stone.getState().fogDensity = 0.25f;
    glass.setName("glass");
    glass.setRenderOrder(1);
    glass.setMaterialId(2);
    glass.setTransparent(1);
    glass.getState().blend = true;
    glass.getState().blendSource = 770;
    glass.getState().blendDest = 771;
    // As a glTF material cut out by its alpha and drawn from both sides.
    glass.setAlphaCutoff(0.5f);
    glass.setDoubleSided(true);
    scene.addMaterial(stone);
    scene.addMaterial(glass);

    // The 20000 triangles give 60000 vertices and far adds 15003, so the merged mesh has 75003 and
    // its indices no longer fit in 16 bits. It also uses both materials and reaches two separate
    // places, near 2 and near 6.
    auto* big = meshAt("big", Vec3(2, 2, 2), 20000, 0);
    auto* far = meshAt("far", Vec3(6, 6, 6), 5001, 1);
    big->addMesh(*far);
    delete far;
    scene.add(object("big", big, 0));
    scene.add(object("low", meshAt("low", Vec3(-6, -6, -6), 1, 1), 0));
    scene.add(object("near", meshAt("near", Vec3(2, 2, 2), 1, 0), 0));
    scene.add(object("corner", meshAt("corner", Vec3(6, 6, 6), 1, 1), 0));
    // build makes nodes of the objects added so far, so the plain objects have to be added after
    // it. A failed ASSERT returns from fillSource only, which must be void for that, and the
    // calling test carries on.
    ASSERT_TRUE(scene.build());

    auto* shared = meshAt("shared", Vec3(0, 0, 0), 4, 1, true);
    scene.add(object("wall", shared, 3));
    scene.add(object("wall2", shared, -3));
    scene.add(object("roof", meshAt("roof", Vec3(1, 0, 1), 2, 0), 1));
}

// Compares every attribute slot, empty ones included, then the material groups. Material ids are
// looked up in their own scene and compared by name, because the two scenes may number their
// materials differently. ASSERT in the vertex loop stops at the first difference, so a broken
// large mesh gives one message instead of thousands.
void expectSameMesh(OctreeScene& a, zelvanor::render::IRenderable& x, OctreeScene& b,
                    zelvanor::render::IRenderable& y) {
    EXPECT_EQ(x.getName(), y.getName());
    for (int n = 0; n < 22; ++n) {
        const auto& p = x.getVertexData()->getAttribute(n);
        const auto& q = y.getVertexData()->getAttribute(n);
        ASSERT_EQ(p.size(), q.size()) << "attribute " << n;
        for (std::size_t i = 0; i < p.size(); ++i) ASSERT_EQ(p[i], q[i]) << n << " " << i;
    }
    const auto& gx = x.getMaterialGroups(-1);
    const auto& gy = y.getMaterialGroups(-1);
    ASSERT_EQ(gx.size(), gy.size());
    for (std::size_t g = 0; g < gx.size(); ++g) {
        EXPECT_EQ(gx[g]->getMaterialName(), gy[g]->getMaterialName());
        EXPECT_EQ(gx[g]->getIndexData()->getIndexList(), gy[g]->getIndexData()->getIndexList());
        EXPECT_EQ(a.getMaterial(gx[g]->getMaterialId())->getName(),
                  b.getMaterial(gy[g]->getMaterialId())->getName());
    }
}

// Objects are paired by their position in the two lists, so this also demands that loading keeps
// the order of the source. Objects without a mesh are taken out of the expected list first, since
// they do not come back from the file.
TEST(CboRoundTripTest, SceneComesBackFieldByField) {
    OctreeScene source;
    fillSource(source);
    std::string path = cbotest::tempPath("roundtrip");
    ASSERT_TRUE(zelvanor::CboLoader::save(&source, path));
    OctreeScene copy;
    ASSERT_TRUE(zelvanor::CboLoader::load(&copy, path));
    std::remove(path.c_str());

    std::vector<ISceneObject*> written;
    int meshless = 0;
    for (ISceneObject* o : *source.getAllObjects()) {
        if (o->getRenderable()) {
            written.push_back(o);
        } else {
            ++meshless;
        }
    }
    // The meshless nodes are the root and the child on the positive side, which is divided again
    // between the points near 2 and near 6. With "low" as the other child that makes five nodes,
    // three of them with a mesh, so six objects are expected back.
    EXPECT_EQ(2, meshless);
    EXPECT_EQ(3u + 5u, written.size() + meshless);  // three plain objects, five nodes
    std::vector<ISceneObject*> read = *copy.getAllObjects();
    ASSERT_EQ(written.size(), read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        ISceneObject& x = *written[i];
        ISceneObject& y = *read[i];
        SCOPED_TRACE(x.getName() + " " + std::to_string(i));
        EXPECT_EQ(x.getTypeName(), y.getTypeName());
        EXPECT_EQ(x.getName(), y.getName());
        if (auto* node = dynamic_cast<OctreeNode*>(&x)) {
            auto* other = dynamic_cast<OctreeNode*>(&y);
            // The type name check above does not stop the test, so the cast has to be checked
            // before other is used.
            ASSERT_NE(nullptr, other);
            EXPECT_EQ(node->getIndex(), other->getIndex());
            EXPECT_EQ(node->getDepth(), other->getDepth());
        }
        EXPECT_EQ(x.getBoundingVolume()->getPoints(), y.getBoundingVolume()->getPoints());
        // The tolerance of 0 asks for exactly the same matrix values.
        EXPECT_TRUE(x.getTransform()->getMatrix()->equals(*y.getTransform()->getMatrix(), 0));
        expectSameMesh(source, *x.getRenderable(), copy, *y.getRenderable());
    }
    // The first three objects are wall, wall2 and roof. Equal pointers show that the shared mesh
    // was loaded once and not as two equal copies, while roof must have a mesh of its own.
    EXPECT_EQ(read[0]->getRenderable(), read[1]->getRenderable());
    EXPECT_NE(read[0]->getRenderable(), read[2]->getRenderable());

    ASSERT_EQ(2, copy.getNumMaterials());
    for (int id = 0; id < 2; ++id) {
        // The partner in the source is found by name, so the check does not depend on the order of
        // materials in the copy.
        const auto& x = *source.getMaterial(source.getMaterialIndex(copy.getMaterialName(id)));
        const auto& y = *copy.getMaterial(id);
        // Ambient is held against a fixed value instead of the source; fillSource sets no ambient
        // on either material.
        EXPECT_EQ(Vec4(0.8f, 0.8f, 0.8f, 0.8f), y.getColor().getAmbient());
        EXPECT_EQ(x.getColor().getSpecular(), y.getColor().getSpecular());
        EXPECT_EQ(x.getColor().getDiffuse(), y.getColor().getDiffuse());
        EXPECT_EQ(x.getColor().getEmission(), y.getColor().getEmission());
        EXPECT_EQ(x.getColor().getShininess(), y.getColor().getShininess());
        EXPECT_TRUE(x.getState() == y.getState());
        EXPECT_EQ(x.getRenderOrder(), y.getRenderOrder());
        EXPECT_EQ(x.getMaterialId(), y.getMaterialId());
        EXPECT_EQ(x.getTransparent(), y.getTransparent());
        EXPECT_EQ(x.getMode(), y.getMode());
        EXPECT_EQ(x.getAlphaCutoff(), y.getAlphaCutoff());
        EXPECT_EQ(x.isDoubleSided(), y.isDoubleSided());
        EXPECT_EQ(nullptr, y.getTextures().getUnit(0));
    }
}

// Compares the complete file content, so any additional byte written for a scene without materials
// and objects fails here.
TEST(CboRoundTripTest, EmptySceneIsTheTypeAndAZeroCount) {
    OctreeScene scene;
    std::string path = cbotest::tempPath("empty");
    ASSERT_TRUE(zelvanor::CboLoader::save(&scene, path));
    EXPECT_EQ(cbotest::Bytes().str("Octree").i32(0).data, cbotest::readFile(path));
    std::remove(path.c_str());
}

// Files of scenes whose materials need no extras stay as they were, readable by older readers.
TEST(CboRoundTripTest, MaterialsWithDefaultCutoffAndSidesAddNoSection) {
    OctreeScene scene;
    zelvanor::materials::Material stone;
    stone.setName("stone");
    scene.addMaterial(stone);
    scene.add(object("roof", meshAt("roof", Vec3(1, 0, 1), 2, 0), 1));
    std::string path = cbotest::tempPath("plain");
    ASSERT_TRUE(zelvanor::CboLoader::save(&scene, path));
    // The section title is searched for in the raw bytes. Unlike glass in fillSource, this stone
    // keeps its default cutoff and sides.
    EXPECT_EQ(std::string::npos, cbotest::readFile(path).find("MATERIAL EXTRAS"));
    std::remove(path.c_str());
}

// A name longer than the reader accepts would make a file that cannot be read back.
TEST(CboRoundTripTest, NamesUpToTheLongestReadableSaveAndLongerOnesAreRefused) {
    const std::string longest(1023, 'n'), tooLong(1024, 'n');
    struct Case {
        const char* what;
        std::string objectName, meshName, materialName;
        bool saved;
    } cases[] = {
        {"names of the longest readable length", longest, longest, longest, true},
        {"an object name one longer", tooLong, "mesh", "stone", false},
        {"a mesh name one longer", "wall", tooLong, "stone", false},
        {"a material name one longer", "wall", "mesh", tooLong, false},
    };
    // Each refused case has exactly one name of 1024 characters, so a failure points to the kind
    // of name whose check is missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OctreeScene source;
        zelvanor::materials::Material material;
        material.setName(c.materialName);
        source.addMaterial(material);
        zelvanor::geometry::Mesh* mesh = meshAt(c.meshName, Vec3(0, 0, 0), 1, 0);
        // meshAt names the group "stone" for id 0, so the group is renamed to match the material
        // of this case.
        mesh->getMaterialGroups(-1)[0]->setMaterialName(c.materialName);
        source.add(object(c.objectName, mesh, 0));
        const std::string path = cbotest::tempPath("long");
        // The capture has to exist before save runs, or the error message would be missed.
        orvant::test::LogCapture logs;
        EXPECT_EQ(c.saved, zelvanor::CboLoader::save(&source, path));
        if (c.saved) {
            OctreeScene copy;
            ASSERT_TRUE(zelvanor::CboLoader::load(&copy, path));
            ASSERT_EQ(1u, copy.getAllObjects()->size());
            ISceneObject* read = copy.getAllObjects()->front();
            EXPECT_EQ(c.objectName, read->getName());
            EXPECT_EQ(c.meshName, read->getRenderable()->getName());
            EXPECT_EQ(c.materialName, copy.getMaterialName(0));
        } else {
            EXPECT_TRUE(logs.has("ERROR",
                                 "a name of 1024 characters is longer than the 1023 a "
                                 "scene file holds"))
                << logs.text();
            EXPECT_FALSE(std::ifstream(path).good()) << "no unreadable file is left";
        }
        // After a refused save there is nothing to delete, and the failure that remove then
        // returns is ignored.
        std::remove(path.c_str());
    }
}

TEST(CboRoundTripTest, StoredTextureNames) {
    struct Case {
        const char* file;
        const char* stored;
    } cases[] = {
        {"C:\\town\\models\\..\\texturas\\stone.jpg", "..\\texturas\\stone.jpg"},
        {"/data/town/../texturas/stone.jpg", "../texturas/stone.jpg"},
        {"./stone.jpg", "./stone.jpg"},
        {"/data/texturas/stone.jpg", "/data/texturas/stone.jpg"},
        {"stone.jpg", "stone.jpg"},
        {"noextension", "noextension"},
    };
    // A path containing ".." is cut to start there, so "/data/town/../texturas/stone.jpg" becomes
    // "../texturas/stone.jpg" with its separators unchanged. A path without ".." is kept whole,
    // even when it is absolute or has no extension.
    for (const Case& c : cases) EXPECT_EQ(c.stored, zelvanor::CboLoader::storedTextureName(c.file));
}

}  // namespace
