/*
 * Checks the scene file reader against bytes laid out by hand, so that a mistake shared by a
 * writer and the reader cannot hide. A set of tweaks goes into the fixture builder, whose bytes
 * are written to a temporary file and loaded into a scene that the test then inspects. With
 * default tweaks the file is good; a test spoils one value, cuts the bytes short or appends a
 * section. Where a load must fail, a snapshot taken beforehand shows that the scene was left as it
 * was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cbo_fixture.h"
#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "materials/ctexture.h"
#include "materials/material.h"
#include "render/vertexdata.h"
#include "scene/octreenode.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "support/log_capture.h"

namespace {

using cbotest::Bytes;
using orvant::test::LogCapture;
using zelvanor::CboLoader;
using zelvanor::materials::Material;
using zelvanor::math::Vec3;
using zelvanor::math::Vec4;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeNode;
using zelvanor::scene::OctreeScene;

// What can be spoiled in the fixture to show one kind of bad input.
struct Tweaks {
    std::string objectType = "SimpleObject";
    std::string volumeType = "BoundingBox";
    // Changes only the announced count; three points are written whatever it says.
    std::int32_t pointCount = 3;
    std::int32_t normalCount = 3;
    // Only the announced number: the fixture holds three records in any case.
    std::int32_t objectCount = 3;
    // The mesh has three vertices, so 2 is the highest index that is still valid.
    std::uint32_t lastIndex = 2;
    std::string materialName = "stone";
    std::string texture0 = "<no texture>";
    // Bytes after the last object.
    std::string after;
};

// The section after the objects with one entry.
std::string materialExtras(const std::string& material, float cutoff, std::int32_t flags) {
    // Laid out as section name, number of entries, then per entry the material's name, its cutoff
    // and its flags. Flag value 1 makes the material double sided.
    return Bytes().str("MATERIAL EXTRAS").i32(1).str(material).f32(cutoff).i32(flags).data;
}

void box(Bytes& b) {
    // Lowest corner, highest corner and centre; the third point is the midpoint of the first two.
    b.str("BoundingBox").i32(3).floats({0, 0, 0, 1, 1, 0, 0.5f, 0.5f, 0});
}

void transform(Bytes& b, float tx, float ty, float tz) {
    // A 4x4 matrix with the translation in its last four values, here over an identity rotation.
    b.str("SimpleTransform").floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1});
}

// Three records: a plain object with its mesh and material, an octree node sharing that mesh,
// and a node without geometry.
std::string fixture(const Tweaks& t = Tweaks()) {
    Bytes b;
    // Strings are stored as a four byte length, the characters and a closing zero, so "Octree"
    // takes 11 bytes and the count after it starts at offset 11.
    b.str("Octree").i32(t.objectCount);

    b.str(t.objectType).str("wall");
    b.str(t.volumeType).i32(t.pointCount).floats({0, 0, 0, 1, 1, 0, 0.5f, 0.5f, 0});
    transform(b, 1, 2, 3);
    // The first use of a mesh name is followed by the mesh itself; the later node gives the name
    // alone and gets the mesh already read.
    b.str("meshA").str("Mesh");
    b.i32(3).floats({0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions
    b.i32(t.normalCount);
    // A huge count is followed by far fewer bytes than it announces.
    for (int i = 0; i < std::min(t.normalCount, 4); ++i) b.floats({0, 0, 1});
    // A mesh has 22 attribute lists, each led by its count. Those left empty still need their
    // zero, or everything after them would be read out of step.
    for (int a = 2; a < 6; ++a) b.i32(0);
    b.i32(3).floats({0, 0, 0, 1, 0, 0, 0, 1, 0});  // texture coordinates of unit 0
    for (int a = 7; a < 22; ++a) b.i32(0);
    b.i32(0);  // the mesh's own indices
    b.i32(1).str("grp");
    // The group has the same 22 lists of its own, all empty here, before its indices.
    for (int a = 0; a < 22; ++a) b.i32(0);
    b.i32(3).i32(0).i32(1).i32(static_cast<std::int32_t>(t.lastIndex));
    b.str(t.materialName);
    b.floats({0.1f, 0.2f, 0.3f, 0.4f});  // ambient, replaced on reading
    b.floats({0.5f, 0.5f, 0.5f, 1});     // specular
    b.floats({0.9f, 0.8f, 0.7f, 1});     // diffuse
    b.floats({0, 0.1f, 0, 1});           // emission
    b.f32(12);                           // shininess
    b.str(t.texture0);
    // All eight texture units are present in the record, the unused ones under this marker.
    for (int u = 1; u < 8; ++u) b.str("<no texture>");
    b.i32(1).i32(2).i32(3).i32(4);  // transparent, renderOrder, mode, materialId
    // A flag takes four bytes, of which the first holds the value. The other three are
    // deliberately not zero: the fog flag below must read as false although 0x11, 0x22 and 0x33
    // follow its 0.
    b.raw({1, 0xab, 0xcd, 0xef}).floats({0.1f, 0.2f, 0.3f, 0.4f}).i32(32774).i32(770).i32(771);
    b.raw({0, 0x11, 0x22, 0x33}).floats({0.3f, 0.48f, 0.57f, 1}).i32(2049);
    b.floats({0.045f, 0.5f, 50});

    b.str("OctreeNode").str("default").i32(5).i32(2);
    box(b);
    transform(b, 0, 0, 0);
    b.str("meshA");

    // This record has no geometry, so it is read but adds no object: three records give a scene of
    // two.
    b.str("OctreeNode").str("default").i32(6).i32(2);
    box(b);
    transform(b, 0, 0, 0);
    b.str("NULLOBJECT");
    // The extra bytes come last, so a fixture without them is an exact prefix of one with them.
    return b.data + t.after;
}

class CboReaderTest : public ::testing::Test {
protected:
    // The name depends on the test, the process and the tag, so repeated loads in one test
    // overwrite the same file and one removal is enough.
    void TearDown() override { std::remove(path.c_str()); }
    zelvanor::LoadResult load(OctreeScene& scene, const std::string& bytes) {
        path = cbotest::tempPath("in");
        cbotest::writeFile(path, bytes);
        return CboLoader::load(&scene, path);
    }
    std::string path;
};

TEST_F(CboReaderTest, ReadsAFileLaidOutByHand) {
    OctreeScene scene;
    ASSERT_TRUE(load(scene, fixture()));
    auto& objects = *scene.getAllObjects();
    ASSERT_EQ(2u, objects.size());
    ISceneObject* wall = objects[0];
    auto* node = dynamic_cast<OctreeNode*>(objects[1]);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ("wall", wall->getName());
    EXPECT_EQ("SimpleObject", wall->getTypeName());
    EXPECT_EQ(5, node->getIndex());
    EXPECT_EQ(2, node->getDepth());
    EXPECT_EQ(Vec3(1, 2, 3), wall->getTransform()->getTranslation());
    EXPECT_EQ(Vec3(0.5f, 0.5f, 0), *wall->getBoundingVolume()->getCenter());
    // The same pointer, not an equal copy: the mesh is shared between the two objects.
    EXPECT_EQ(wall->getRenderable(), node->getRenderable());

    auto* mesh = dynamic_cast<zelvanor::geometry::Mesh*>(wall->getRenderable());
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ("meshA", mesh->getName());
    EXPECT_EQ(Vec3(0, 1, 0), mesh->getVertexData()->getAttribute(0)[2]);
    EXPECT_EQ(Vec3(0, 0, 1), mesh->getVertexData()->getAttribute(1)[1]);
    EXPECT_EQ(Vec3(1, 0, 0), mesh->getVertexData()->getAttribute(6)[1]);
    const auto& groups = mesh->getMaterialGroups(-1);
    ASSERT_EQ(1u, groups.size());
    EXPECT_EQ("grp", groups[0]->getMaterialName());
    EXPECT_EQ((zelvanor::render::IndexList{0, 1, 2}), groups[0]->getIndexData()->getIndexList());
    // This is the material's index in the scene, not the 4 stored in the material record, which is
    // checked further down.
    EXPECT_EQ(0, groups[0]->getMaterialId());

    ASSERT_EQ(1, scene.getNumMaterials());
    const Material& m = *scene.getMaterial(0);
    EXPECT_EQ("stone", m.getName());
    // The file stores 0.1, 0.2, 0.3, 0.4; the reader puts 0.8 in all four places instead.
    EXPECT_EQ(Vec4(0.8f, 0.8f, 0.8f, 0.8f), m.getColor().getAmbient());
    EXPECT_EQ(Vec4(0.5f, 0.5f, 0.5f, 1), m.getColor().getSpecular());
    EXPECT_EQ(Vec4(0.9f, 0.8f, 0.7f, 1), m.getColor().getDiffuse());
    EXPECT_EQ(Vec4(0, 0.1f, 0, 1), m.getColor().getEmission());
    EXPECT_EQ(12.0f, m.getColor().getShininess());
    EXPECT_EQ(nullptr, m.getTextures().getUnit(0));
    EXPECT_EQ(1, m.getTransparent());
    EXPECT_EQ(2, m.getRenderOrder());
    EXPECT_EQ(3, m.getMode());
    EXPECT_EQ(4, m.getMaterialId());
    const auto& s = m.getState();
    EXPECT_TRUE(s.blend);
    EXPECT_EQ(Vec4(0.1f, 0.2f, 0.3f, 0.4f), s.blendColor);
    EXPECT_EQ(32774, s.blendEquation);
    EXPECT_EQ(770, s.blendSource);
    EXPECT_EQ(771, s.blendDest);
    EXPECT_FALSE(s.fog);
    EXPECT_EQ(Vec4(0.3f, 0.48f, 0.57f, 1), s.fogColor);
    EXPECT_EQ(2049, s.fogEquation);
    EXPECT_EQ(0.045f, s.fogDensity);
    EXPECT_EQ(0.5f, s.fogStart);
    EXPECT_EQ(50.0f, s.fogEnd);
    // Both nodes in the file are called "default"; the name leads to the one that has geometry.
    EXPECT_EQ(scene.getObject("default"), node);
}

// The viewer starts in the town's root while the scene files lie one folder down: a stored
// relative name must be found from the file, not from the starting folder.
TEST_F(CboReaderTest, RelativeTextureNamesAreFoundFromTheFilesFolder) {
    // The expected names are plain joins: backslashes become slashes, ".." stays as it is, and an
    // absolute name is left alone.
    const std::string folder = ::testing::TempDir();
    struct Case {
        const char* stored;
        std::string opened;
    } cases[] = {
        {"..\\texturas\\cbo-wall.jpg", folder + "../texturas/cbo-wall.jpg"},
        {"../texturas/cbo-wall.jpg", folder + "../texturas/cbo-wall.jpg"},
        {"cbo-wall.jpg", folder + "cbo-wall.jpg"},
        {"/data/texturas/cbo-wall.jpg", "/data/texturas/cbo-wall.jpg"},
    };
    for (const Case& c : cases) {
        Tweaks t;
        t.texture0 = c.stored;
        t.materialName = std::string("m") + c.stored;
        OctreeScene scene;
        ASSERT_TRUE(load(scene, fixture(t))) << c.stored;
        const zelvanor::materials::CTexture* texture =
            scene.getMaterial(0)->getTextures().getUnit(0);
        ASSERT_NE(nullptr, texture) << c.stored;
        EXPECT_EQ(c.opened, texture->getFileName()) << c.stored;
    }
}

TEST_F(CboReaderTest, MaterialAlreadyInTheSceneKeepsItsSettings) {
    OctreeScene scene;
    Material wood, stone;
    wood.setName("wood");
    stone.setName("stone");
    stone.setRenderOrder(9);
    scene.addMaterial(wood);
    scene.addMaterial(stone);
    ASSERT_TRUE(load(scene, fixture()));
    EXPECT_EQ(2, scene.getNumMaterials());
    EXPECT_EQ(9, scene.getMaterial(1)->getRenderOrder());
    // The ambient colour of a new material, not the 0.8 that reading a stone from the file would
    // give.
    EXPECT_EQ(Vec4(0.2f, 0.2f, 0.2f, 1), scene.getMaterial(1)->getColor().getAmbient());
    auto* mesh = scene.getAllObjects()->at(0)->getRenderable();
    // The group must point at the stone already there, at index 1 after wood, even though the
    // stored record was not taken over.
    EXPECT_EQ(1, mesh->getMaterialGroups(-1)[0]->getMaterialId());
}

TEST_F(CboReaderTest, ExtrasAfterTheObjectsGiveTheirMaterialsCutoffAndSides) {
    const struct Case {
        const char* what;
        std::string after;
        float cutoff;
        bool bothSides;
    } cases[] = {
        {"none: the defaults", "", Material().getAlphaCutoff(), false},
        {"cutoff and both sides", materialExtras("stone", 0.6f, 1), 0.6f, true},
        {"cutoff only", materialExtras("stone", 0.5f, 0), 0.5f, false},
        {"another material's", materialExtras("brick", 0.6f, 1), Material().getAlphaCutoff(),
         false},
        {"bytes that are no extras", Bytes().str("PADDING").i32(7).data,
         Material().getAlphaCutoff(), false},
    };
    for (const Case& c : cases) {
        OctreeScene scene;
        Tweaks t;
        t.after = c.after;
        // Extras for a material that is not in the file, or a section of another name, are no
        // error; they just leave stone at its defaults.
        ASSERT_TRUE(load(scene, fixture(t))) << c.what;
        const Material& stone = *scene.getMaterial(scene.getMaterialIndex("stone"));
        // Exact comparison works because the float's bits go through the file unchanged.
        EXPECT_EQ(c.cutoff, stone.getAlphaCutoff()) << c.what;
        EXPECT_EQ(c.bothSides, stone.isDoubleSided()) << c.what;
    }
}

// Cut right after the objects, the file is one without extras; cut anywhere else, it is refused.
TEST_F(CboReaderTest, ExtrasCutAnywhereAreRejected) {
    Tweaks t;
    t.after = materialExtras("stone", 0.6f, 1);
    const std::string whole = fixture(t);
    const std::size_t objectsEnd = fixture().size();
    // Starts at the end of the objects; shorter cuts are covered by the test that cuts the plain
    // fixture at every length.
    for (std::size_t length = objectsEnd; length < whole.size(); ++length) {
        OctreeScene scene;
        EXPECT_EQ(length == objectsEnd, static_cast<bool>(load(scene, whole.substr(0, length))))
            << length;
    }
}

// Holds counts and copies of the box corners, not pointers to them, so a later change to the scene
// cannot change the snapshot with it.
struct Snapshot {
    std::size_t objects;
    int materials;
    Vec3 min, max;
    explicit Snapshot(OctreeScene& scene)
        : objects(scene.getAllObjects()->size()),
          materials(scene.getNumMaterials()),
          min(*scene.getBoundingBox()->getMin()),
          max(*scene.getBoundingBox()->getMax()) {}
    bool operator==(const Snapshot& o) const {
        return objects == o.objects && materials == o.materials && min == o.min && max == o.max;
    }
};

// A scene that already holds something, so that a partial read would show.
void fill(OctreeScene& scene) {
    // A name the fixture does not use, so a stone left behind by a failed load would raise the
    // count from 1 to 2.
    Material wood;
    wood.setName("wood");
    scene.addMaterial(wood);
    auto* object = new zelvanor::scene::SceneObject();
    object->setBoundingVolume(new zelvanor::geometry::BoundingBox(Vec3(-1, -1, -1), Vec3(2, 2, 2)));
    scene.add(object);
}

TEST_F(CboReaderTest, BadInputIsRejectedWithItsOffsetAndTheSceneUntouched) {
    // Each string counts its length field, characters and closing zero. The first object starts at
    // 4 + 7 + 4 = 15, and its volume at 15 + 17 for "SimpleObject" + 9 for "wall" = 41.
    const std::size_t firstObject = 4 + 7 + 4;  // after the scene type and the count
    const std::size_t firstVolume = firstObject + 4 + 13 + 4 + 5;
    struct Case {
        const char* what;
        Tweaks tweaks;
        std::string message;
        // Where the reader must say it stopped; zero means that only the message is checked.
        std::size_t offset;
    } cases[] = {
        {"unknown object type",
         [] {
             Tweaks t;
             t.objectType = "Teapot";
             return t;
         }(),
         "unknown object type \"Teapot\"", firstObject},
        {"unknown volume type",
         [] {
             Tweaks t;
             t.volumeType = "Sphere";
             return t;
         }(),
         "unknown bounding volume type", firstVolume},
        {"point count",
         [] {
             Tweaks t;
             // The offset expected is that of the count itself, 41 + 16 = 57, past the volume's
             // type name.
             t.pointCount = 4;
             return t;
         }(),
         "point count 4", firstVolume + 4 + 11 + 1},
        {"long string",
         [] {
             Tweaks t;
             t.materialName = std::string(1024, 'm');
             return t;
         }(),
         "string length 1024", 0},
        {"huge count",
         [] {
             Tweaks t;
             // The largest count the field can hold, followed by only four normals: it has to be
             // measured against the bytes that remain.
             t.normalCount = 0x7fffffff;
             return t;
         }(),
         "count 2147483647 needs more bytes", 0},
        {"attribute longer than the positions",
         [] {
             Tweaks t;
             // Four normals really are written, so the bytes stay in step and the only thing wrong
             // is one normal more than there are positions. Fewer would be padded instead.
             t.normalCount = 4;
             return t;
         }(),
         "attribute 1 of mesh meshA has 4 elements", 0},
        {"index past the vertices",
         [] {
             Tweaks t;
             t.lastIndex = 3;
             return t;
         }(),
         "index 3 of group grp is past its 3 vertices", 0},
        {"negative object count",
         [] {
             Tweaks t;
             t.objectCount = -1;
             return t;
         }(),
         "negative object count", 11},
        {"alpha cutoff outside 0..1",
         [] {
             Tweaks t;
             // The expected offset is that of the cutoff: past the objects come 20 bytes of
             // section name, 4 of count and 10 for "stone".
             t.after = materialExtras("stone", 2.0f, 0);
             return t;
         }(),
         "alpha cutoff of material stone is outside 0..1", fixture().size() + 20 + 4 + 10},
        {"more extras than bytes",
         [] {
             Tweaks t;
             t.after = Bytes().str("MATERIAL EXTRAS").i32(2).data;
             return t;
         }(),
         "count 2 needs more bytes", 0},
        {"more objects than records",
         [] {
             Tweaks t;
             // A fourth record is announced but the bytes stop after the third.
             t.objectCount = 4;
             return t;
         }(),
         "the file ends inside", 0},
    };
    for (const Case& c : cases) {
        OctreeScene scene;
        fill(scene);
        // Taken after filling, so it already includes the wood material and the object.
        Snapshot before(scene);
        zelvanor::LoadResult result = load(scene, fixture(c.tweaks));
        EXPECT_FALSE(result) << c.what;
        EXPECT_TRUE(before == Snapshot(scene)) << c.what;
        std::string text = result.message();
        EXPECT_EQ(path, result.file()) << c.what;
        EXPECT_TRUE(result.hasOffset()) << c.what;
        EXPECT_EQ(0u, text.find(path)) << c.what;
        EXPECT_NE(std::string::npos, text.find(c.message)) << c.what << "\n" << text;
        if (c.offset) {
            EXPECT_EQ(c.offset, result.offset()) << c.what;
            EXPECT_NE(std::string::npos, text.find("byte offset " + std::to_string(c.offset)))
                << c.what << "\n"
                << text;
        }
    }
}

// Other writers store each list at its own length; drawing needs one element per position.
TEST_F(CboReaderTest, ListsShorterThanThePositionsArePaddedWithOneWarning) {
    for (std::int32_t normals : {1, 2}) {
        LogCapture log;
        Tweaks t;
        t.normalCount = normals;
        OctreeScene scene;
        // Written and loaded by hand because the fixture's helper has no way to pass the notes.
        path = cbotest::tempPath("in");
        cbotest::writeFile(path, fixture(t));
        CboLoader::LoadNotes notes;
        ASSERT_TRUE(CboLoader::load(&scene, path, &notes)) << normals;
        const zelvanor::render::AttributeList& read =
            scene.getObject("wall")->getRenderable()->getVertexData()->getAttribute(1);
        ASSERT_EQ(3u, read.size());
        // The normals given keep their places, and zero vectors fill the rest: with one normal,
        // elements 1 and 2 are padding; with two, only element 2.
        EXPECT_EQ(Vec3(0, 0, 1), read[normals - 1]);
        EXPECT_EQ(Vec3(0, 0, 0), read[2]);
        // Only the wall is listed, although the octree node uses the same mesh.
        EXPECT_EQ(std::vector<std::string>{"wall"}, notes.paddedObjects);
        EXPECT_TRUE(log.has("WARN",
                            "Object wall: attribute lists shorter than its 3 positions padded with "
                            "zero vectors: 1 (" +
                                std::to_string(normals) + ")"))
            << log.text();
    }
}

TEST_F(CboReaderTest, FileCutAtEveryLengthIsRejectedCleanly) {
    std::string whole = fixture();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        OctreeScene scene;
        fill(scene);
        Snapshot before(scene);
        EXPECT_FALSE(load(scene, whole.substr(0, length))) << length;
        EXPECT_TRUE(before == Snapshot(scene)) << length;
    }
    // The uncut bytes load, so the refusals above come from the cuts and not from the fixture.
    OctreeScene scene;
    EXPECT_TRUE(load(scene, whole));
}

TEST_F(CboReaderTest, MissingFileIsReported) {
    OctreeScene scene;
    path = cbotest::tempPath("missing");
    zelvanor::LoadResult result = CboLoader::load(&scene, path);
    EXPECT_FALSE(result);
    // Nothing was read, so there is no position to report, unlike the failures inside a file.
    EXPECT_FALSE(result.hasOffset());
    EXPECT_EQ(path + ": cannot open the file", result.message());
}

TEST_F(CboReaderTest, FolderInPlaceOfAFileIsRefused) {
    OctreeScene scene;
    // Linux lets a folder be opened for reading, so a successful open alone does not show that
    // there is a file to read.
    EXPECT_FALSE(CboLoader::load(&scene, "/tmp"));
    EXPECT_TRUE(scene.getAllObjects()->empty());
}

}  // namespace
