/*
 * Checks that loadInPieces gives the same scene whether it cuts a town file's large objects or
 * reads the pieces kept in a cache by an earlier start. Scenes are compared as text: describe
 * writes one out, cutAfterLoading makes the expected text without a cache, and startOn plays one
 * program start and returns its text and file counts. Tests usually start once to make the cache,
 * disturb something, and start again. The stale cases run one such sequence over different kinds
 * of unusable cache, and the last test does without a writable folder.
 */
#include "loader/piececache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "geometry/mesh.h"
#include "loader/cboloader.h"
#include "loader/piececachefile.h"
#include "materials/material.h"
#include "materials/materialgroup.h"
#include "math/simpletransform.h"
#include "render/vertexdata.h"
#include "scene/octreescene.h"
#include "scene/sceneobject.h"
#include "support/case_name.h"
#include "support/log_capture.h"
#include "support/read_only_view.h"
#include "support/temp_files.h"

namespace zelvanor {
namespace {

// Used both by the default rule and by cutAfterLoading; the expected text only matches while the
// two cut to the same size.
constexpr int kPieceTriangles = 1024;

// A file that cannot be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so the file is closed by the end of the statement and the next
    // start sees all its bytes.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

scene::SceneObject* objectOn(geometry::Mesh* mesh, const std::string& name) {
    auto* object = new scene::SceneObject();
    object->setName(name);
    object->setRenderable(mesh);
    object->setTransform(new math::SimpleTransform());
    return object;
}

// A floor of side × side squares in two materials, with normals and texture coordinates.
geometry::Mesh* floorMesh(int side, const std::string& name) {
    render::AttributeList corners, normals, texcoords;
    for (int z = 0; z <= side; ++z) {
        for (int x = 0; x <= side; ++x) {
            // The height runs 0, 0.1, 0.2 and repeats along x, so the floor is not flat and its
            // boxes have some height.
            corners.push_back({float(x), 0.1f * float(x % 3), float(z)});
            normals.push_back({0.0f, 1.0f, 0.0f});
            texcoords.push_back({float(x) / side, float(z) / side, 0.0f});
        }
    }
    render::IndexList stone, grass;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            // Each row has side + 1 corners. With side 4, the square at x 2, z 1 has a = 1 * 5 + 2
            // = 7, b = 8, c = 12 and d = 13, giving the triangles 7 12 8 and 8 12 13.
            const unsigned a = z * (side + 1) + x, b = a + 1, c = a + side + 1, d = c + 1;
            (x < side / 3 ? stone : grass)
                .insert((x < side / 3 ? stone : grass).end(), {a, c, b, b, c, d});
        }
    }
    auto* mesh = new geometry::Mesh();
    mesh->setName(name);
    mesh->getVertexData()->setAttribute(render::ATTRIBUTE_POSITION, corners);
    mesh->getVertexData()->setAttribute(render::ATTRIBUTE_NORMAL, normals);
    mesh->getVertexData()->setAttribute(render::ATTRIBUTE_TEXCOORD0, texcoords);
    for (auto& [material, indices] : {std::pair{"stone", stone}, std::pair{"grass", grass}}) {
        materials::MaterialGroup group;
        group.setMaterialName(material);
        // These ids must follow the order in which writeTown adds the materials: stone first, then
        // grass.
        group.setMaterialId(material == std::string("stone") ? 0 : 1);
        group.setIndices(indices);
        mesh->addMaterialGroup(&group);
    }
    return mesh;
}

// A town file: a floor of 8192 triangles to be cut, a small one that stays whole, and the river
// surface, which stays whole at any size.
std::string writeTown(const orvant::test::TempDir& dir, int side = 64) {
    scene::OctreeScene town;
    for (const char* name : {"stone", "grass"}) {
        materials::Material material;
        material.setName(name);
        // Only grass gets a cutoff and two sides, so a cache that lost these settings, or gave
        // them to the wrong material, would show in the described scene.
        if (name == std::string("grass")) {
            material.setAlphaCutoff(0.5f);
            material.setDoubleSided(true);
        }
        town.addMaterial(material);
    }
    // The order matters to the DataFileChanged case, which edits the object at index 1, the small
    // step of 32 triangles.
    town.add(objectOn(floorMesh(side, "square"), "square"));
    town.add(objectOn(floorMesh(4, "step"), "step"));
    town.add(objectOn(floorMesh(side, "river"), "river"));
    const std::string path = dir.file("town.cbo");
    // An EXPECT and not an ASSERT, because ASSERT macros cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(CboLoader::save(&town, path));
    return path;
}

PieceRule rule(int maxTriangles = kPieceTriangles) {
    // The river is known by its object name, so renaming it in writeTown would let it be cut.
    return {maxTriangles, [](scene::ISceneObject& object) { return object.getName() == "river"; }};
}

// Everything drawing and physics take from a scene: objects in order with their names, boxes,
// vertices and groups, and the materials by id.
std::string describe(scene::OctreeScene& scene) {
    // The result is plain text so that a failed comparison shows where two scenes differ. Objects
    // are written in scene order, which makes a changed order a difference too.
    std::ostringstream out;
    for (scene::ISceneObject* object : *scene.getAllObjects()) {
        out << object->getName() << " [";
        for (const math::Vec3& point : object->getBoundingVolume()->getPoints())
            out << point.x << ' ' << point.y << ' ' << point.z << ' ';
        render::IRenderable* mesh = object->getRenderable();
        out << "] " << mesh->getName() << '\n';
        for (int attribute :
             {render::ATTRIBUTE_POSITION, render::ATTRIBUTE_NORMAL, render::ATTRIBUTE_TEXCOORD0}) {
            for (const math::Vec3& v : mesh->getVertexData()->getAttribute(attribute))
                out << v.x << ',' << v.y << ',' << v.z << ' ';
            out << '\n';
        }
        for (materials::IMaterialGroup* group : mesh->getMaterialGroups(-1)) {
            out << group->getMaterialName() << ' ' << group->getMaterialId() << ':';
            for (std::uint32_t index : group->getIndexData()->getIndexList()) out << ' ' << index;
            out << '\n';
        }
    }
    for (int id = 0; id < scene.getNumMaterials(); ++id)
        out << "material " << id << ' ' << scene.getMaterial(id)->getName() << " cutoff "
            << scene.getMaterial(id)->getAlphaCutoff()
            << (scene.getMaterial(id)->isDoubleSided() ? " both sides" : "") << '\n';
    return out.str();
}

// What loading the file and then cutting its objects gives, without any cache.
std::string cutAfterLoading(const std::string& path) {
    scene::OctreeScene scene;
    EXPECT_TRUE(CboLoader::load(&scene, path));
    // Takes the predicate from rule(), so both ways of cutting leave the same objects whole.
    scene.splitLargeObjects(kPieceTriangles, rule().keepWhole);
    return describe(scene);
}

struct Start {
    std::string scene;
    std::size_t objects = 0;
    PieceCacheFigures figures;
};

// Stands for one start of the program: the scene is new and gone on return, so only what lies on
// disk can pass from one call to the next. With caching false the same path is taken without the
// cache.
Start startOn(const std::string& path, const PieceRule& pieces = rule(), bool caching = true) {
    scene::OctreeScene scene;
    Start start;
    EXPECT_TRUE(loadInPieces(scene, path, pieces, caching, start.figures));
    start.scene = describe(scene);
    start.objects = scene.getAllObjects()->size();
    return start;
}

// A town file in a folder of its own, and what loading and cutting it gives.
struct TownFolder {
    // The expected text is made from the town file alone, before any test body runs, so no cache
    // has a part in it.
    TownFolder() : town(writeTown(dir)), expected(cutAfterLoading(town)) {}

    std::string cachePath() const { return piececache::pathFor(town); }

    // Members are initialised in the order they are declared, and town needs dir while expected
    // needs town. Keep these three in this order.
    orvant::test::TempDir dir;
    std::string town;
    std::string expected;
};

// The folder is a second base so that the parameterized fixture below can share it and hand itself
// to a spoil function as a TownFolder.
class PieceCacheTest : public ::testing::Test, public TownFolder {};

TEST_F(PieceCacheTest, ASecondStartReadsThePiecesTheFirstCutAndKept) {
    const Start cold = startOn(town);
    EXPECT_EQ(expected, cold.scene);
    // The file holds three objects and only the square may be cut, so more than three means that
    // it was.
    EXPECT_GT(cold.objects, 3u) << "the square is cut";
    EXPECT_EQ(1, cold.figures.filesWritten);
    EXPECT_EQ(0, cold.figures.filesRead);

    const Start warm = startOn(town);
    EXPECT_EQ(expected, warm.scene);
    // Comparing with the expected text would also pass if both lacked the material settings; this
    // makes sure they are really there.
    EXPECT_NE(std::string::npos, warm.scene.find("material 1 grass cutoff 0.5 both sides"))
        << warm.scene;
    EXPECT_EQ(1, warm.figures.filesRead);
    EXPECT_EQ(0, warm.figures.filesWritten);
}

// Looks at positions and index lists only; one list held as a copy is enough to return false.
bool everyListViewed(scene::OctreeScene& scene) {
    for (scene::ISceneObject* object : *scene.getAllObjects()) {
        render::IRenderable* mesh = object->getRenderable();
        if (!mesh->getVertexData()->getAttribute(render::ATTRIBUTE_POSITION).isView()) return false;
        for (materials::IMaterialGroup* group : mesh->getMaterialGroups(-1)) {
            if (!group->getIndexData()->getIndexList().isView()) return false;
        }
    }
    return true;
}

// A warm start's lists read the cache file's pages in place; they stay readable when the file
// is replaced, and an edit changes a copy, never the mapped file.
TEST_F(PieceCacheTest, AWarmStartViewsThePiecesInPlace) {
    // The first start makes the cache. The second is written out instead of using startOn because
    // its scene has to stay alive for the steps below.
    startOn(town);
    scene::OctreeScene scene;
    PieceCacheFigures figures;
    ASSERT_TRUE(loadInPieces(scene, town, rule(), true, figures));
    // Stops here if the cache was not read, since the lists of a freshly cut scene say nothing
    // about views.
    ASSERT_EQ(1, figures.filesRead);
    EXPECT_TRUE(everyListViewed(scene));

    // Removing the cache makes the next start write a new file at the same path, while the older
    // scene still reads the pages of the removed one.
    std::filesystem::remove(cachePath());
    startOn(town);
    EXPECT_EQ(expected, describe(scene));

    render::VertexData& first = *scene.getAllObjects()->front()->getRenderable()->getVertexData();
    // Editing has to turn the list into a copy first. Releasing the viewed pages afterwards must
    // then leave the edited value alone, which the two checks below confirm.
    first.editAttribute(render::ATTRIBUTE_POSITION)[0].y = 42.0f;
    first.releaseViewedPages();
    EXPECT_FALSE(first.getAttribute(render::ATTRIBUTE_POSITION).isView());
    EXPECT_EQ(42.0f, first.getAttribute(render::ATTRIBUTE_POSITION)[0].y);
    // A new start still gives the unedited scene, so the edit did not reach the cache file.
    EXPECT_EQ(expected, startOn(town).scene);
}

TEST_F(PieceCacheTest, WithoutCachingNothingIsReadOrWritten) {
    startOn(town);
    // A cache of 100 bytes is a trap: a start that used caching would refuse it and write a new
    // one, and the size checked at the end would no longer be 100.
    writeBytes(cachePath(), readBytes(cachePath()).substr(0, 100));
    const Start off = startOn(town, rule(), false);
    EXPECT_EQ(expected, off.scene);
    EXPECT_EQ(0, off.figures.filesRead + off.figures.filesWritten);
    EXPECT_EQ(100u, std::filesystem::file_size(cachePath()));
}

// A file of objects too small to cut needs no cache.
TEST_F(PieceCacheTest, NothingCutNothingKept) {
    // The largest object has 8192 triangles, well below 100000, so the three objects of the file
    // stay as they are.
    const Start whole = startOn(town, rule(100000));
    EXPECT_EQ(3u, whole.objects);
    EXPECT_EQ(0, whole.figures.filesWritten);
    EXPECT_FALSE(std::filesystem::exists(cachePath()));
}

// A cache cut at any length is refused by its reader, which keeps nothing of it.
TEST(PieceCacheCutTest, ACacheCutAtAnyLengthIsRefusedAndLeavesNothing) {
    orvant::test::TempDir dir;
    // A side of 4 keeps the file small, because the loop below loads it for nearly each of its
    // lengths. The limit of 8 triangles still makes the 32 of the square worth cutting.
    const std::string town = writeTown(dir, 4);
    ASSERT_EQ(1, startOn(town, rule(8)).figures.filesWritten);
    const std::string cache = piececache::pathFor(town);
    const std::string whole = readBytes(cache);
    // Cut right after its objects, before the material extras, a payload reads as one without
    // them: only its hash tells.
    const std::size_t objectsEnd = whole.rfind("MATERIAL EXTRAS") - 4;
    // The length is lowered before the body runs, so the first round is one byte short and the
    // last is 0; the uncut file is never tried. Going downwards lets each round just shorten the
    // same file.
    for (std::size_t length = whole.size(); length-- > 0;) {
        std::filesystem::resize_file(cache, length);
        piececache::Header header;
        std::string reason;
        const auto* bytes = reinterpret_cast<const unsigned char*>(whole.data());
        // The header is read from memory with the cut length as its limit. Cuts that leave no
        // usable header are refused at this point and need no further test.
        if (!piececache::readHeader(bytes, length, header, reason)) continue;
        // Without the hash check too, so that the scene-file reader meets every cut.
        scene::OctreeScene checked, unchecked;
        // Two scenes are loaded from each cut, one with the payload hash from the header and one
        // without it. With the hash every cut must be refused.
        EXPECT_FALSE(CboLoader::loadAt(&checked, cache, piececache::kHeaderSize, town,
                                       CboLoader::ListLayout::aligned, header.payloadHash))
            << "cut at " << length;
        ASSERT_TRUE(checked.getAllObjects()->empty()) << "cut at " << length;
        // At this one length the load without a hash has nothing to object to, so only the checked
        // load is tested.
        if (length == objectsEnd) continue;
        EXPECT_FALSE(CboLoader::loadAt(&unchecked, cache, piececache::kHeaderSize, town,
                                       CboLoader::ListLayout::aligned))
            << "cut at " << length;
        ASSERT_TRUE(unchecked.getAllObjects()->empty()) << "cut at " << length;
    }
}

struct StaleCase {
    std::string name;
    // Runs between two starts, when a good cache is already in place, and may change the town file
    // as well as the cache.
    std::function<void(TownFolder&)> spoil;
    // The text that follows "cut again: " in the log.
    std::string reason;
};

class StalePieceCacheTest : public ::testing::TestWithParam<StaleCase>, public TownFolder {};

// Whatever is wrong with the cache, the start cuts the file as it is now, says why in one INFO
// line, and replaces the cache with one that the next start reads.
TEST_P(StalePieceCacheTest, IsCutAgainAndReplaced) {
    startOn(town);
    GetParam().spoil(*this);
    // Created after the first start and the damage, so only the lines of the start under test are
    // captured.
    orvant::test::LogCapture log;
    const Start again = startOn(town);
    // Worked out anew instead of using expected, because DataFileChanged alters the town file
    // itself.
    EXPECT_EQ(cutAfterLoading(town), again.scene);
    EXPECT_EQ(0, again.figures.filesRead);
    EXPECT_EQ(1, again.figures.filesWritten);
    EXPECT_TRUE(log.has("INFO", "cut again: " + GetParam().reason)) << log.text();
    EXPECT_FALSE(log.has("ERROR", "")) << log.text();
    // One more start proves that the replacement written above is itself accepted.
    EXPECT_EQ(1, startOn(town).figures.filesRead);
}

void flipByteAt(const std::string& path, std::size_t offset) {
    std::string bytes = readBytes(path);
    // Flips a single bit, so the byte is certain to change while the file keeps its size. The
    // offset must lie inside the file.
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x20);
    writeBytes(path, bytes);
}

// Each row gives a test name, the damage and the reason logged. OtherPieceSize damages nothing: a
// start with half the piece size, 512 triangles, replaces the cache with a sound one that does not
// suit the next start.
INSTANTIATE_TEST_SUITE_P(
    Caches, StalePieceCacheTest,
    ::testing::Values(
        StaleCase{"DataFileChanged",
                  [](TownFolder& test) {
                      // Same size, other bytes: only the content hash tells.
                      scene::OctreeScene other;
                      ASSERT_TRUE(CboLoader::load(&other, test.town));
                      other.getAllObjects()
                          ->at(1)
                          ->getRenderable()
                          ->getVertexData()
                          ->editAttribute(0)[0]
                          .y = 7.0f;
                      ASSERT_TRUE(CboLoader::save(&other, test.town));
                  },
                  "cache made from another version of its file"},
        StaleCase{"PayloadDamaged",
                  [](TownFolder& test) {
                      // A normal (0, 1, 0) made (0, 2^-64, 0): still a vertex, so only the hash
                      // tells.
                      const std::string up("\0\0\0\0\0\0\x80\x3f\0\0\0\0", 12);
                      // The search starts behind the header, so a chance match there cannot be
                      // damaged instead of the payload.
                      const std::size_t at =
                          readBytes(test.cachePath()).find(up, piececache::kHeaderSize);
                      ASSERT_NE(std::string::npos, at);
                      // Byte 7 is the top byte of the middle float. 1.0 is stored as 0x3F800000;
                      // flipping 0x20 makes 0x3F into 0x1F, and 0x1F800000 is 2^-64.
                      flipByteAt(test.cachePath(), at + 7);
                  },
                  "cache damaged: its bytes do not match their hash"},
        StaleCase{"CutShort",
                  [](TownFolder& test) {
                      writeBytes(test.cachePath(), readBytes(test.cachePath()).substr(0, 30));
                  },
                  "cache cut short"},
        StaleCase{"NotACache",
                  [](TownFolder& test) { writeBytes(test.cachePath(), "plain text here"); },
                  "no piece cache"},
        StaleCase{"OtherFormatVersion", [](TownFolder& test) { flipByteAt(test.cachePath(), 8); },
                  "cache of another format version"},
        StaleCase{"OtherPieceSize",
                  [](TownFolder& test) { startOn(test.town, rule(kPieceTriangles / 2)); },
                  "cache cut to another piece size"}),
    orvant::test::CaseName());

// As a town on a read-only medium: the start cuts, says once that the pieces are not kept, and
// fails nothing.
bool startsInReadOnlyFolder(const std::string& town, const std::string& expected) {
    orvant::test::LogCapture log;
    const Start start = startOn(town);
    // Equal first and last positions mean the words occur once. They would also be equal if the
    // words were absent, which is why the line is looked for first.
    const bool once = log.has("INFO", "not kept for the next start") &&
                      log.text().find("not kept") == log.text().rfind("not kept");
    const bool cut = start.scene == expected && start.figures.filesNotWritten == 1;
    return once && cut && !log.has("ERROR", "");
}

TEST_F(PieceCacheTest, AReadOnlyFolderStillStartsWithOneInfoLine) {
    // The town file and the expected text were made by the fixture while the folder could still be
    // written; only the start itself runs in the read-only view.
    const int status = orvant::test::inReadOnlyView(
        dir.get(), [&] { return startsInReadOnlyFolder(town, expected); });
    // This status says that the view could not be set up, so the test is skipped instead of
    // failing on such a machine.
    if (status == orvant::test::kNoReadOnlyView)
        GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(0, status);
    EXPECT_FALSE(std::filesystem::exists(cachePath()));
}

}  // namespace
}  // namespace zelvanor
