/*
 * Takes the collision-tree cache through whole builds of a small town: a cold build makes the
 * trees and writes the file, a warm one reads them back, and a spoilt or outdated file leads to
 * building again. The counts in cacheFigures tell which way a build went, and castRays shows
 * whether the resulting worlds meet rays alike. Each test has its own temporary folder with the
 * data file and the cache beside it, so its first build finds no cache, and the order of builds
 * within a test decides what is cold and what is warm.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/filekey.h"
#include "materials/materialgroup.h"
#include "render/irenderable.h"
#include "render/vertexdata.h"
#include "support/case_name.h"
#include "support/log_capture.h"
#include "support/read_only_view.h"
#include "support/temp_files.h"
#include "world/treecachefile.h"
#include "world/treescene.h"

namespace zelvanor {
namespace world {
namespace {

using test::TreeScene;

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // when the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Moves only the modification time and keeps the access time. A failed ASSERT leaves this helper
// but not the test that called it.
void shiftModificationTime(const std::string& path, long seconds) {
    struct stat info {};
    ASSERT_EQ(0, stat(path.c_str(), &info));
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_sec += seconds;
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
}

class TreeCacheTest : public ::testing::Test {
protected:
    // The folder must exist before the town's file is written into it, which holds because dir is
    // declared before town.
    TreeCacheTest() : town(dir.write("town.cbo", "the bytes of a town file")) {}

    std::string cachePath() const { return treecache::pathFor(town.dataFile); }

    orvant::test::TempDir dir;
    TreeScene town;
};

TEST_F(TreeCacheTest, AWarmBuildReadsTheTreesAndMeetsRaysExactlyAsAColdOne) {
    // The reference world is built without caching, and must leave no file, or the build after it
    // would not be cold.
    auto uncached = town.build(false);
    EXPECT_FALSE(std::filesystem::exists(cachePath()));
    auto cold = town.build();
    EXPECT_EQ(TreeScene::kTrees, cold->cacheFigures().treesBuilt);
    EXPECT_EQ(1, cold->cacheFigures().filesWritten);
    ASSERT_TRUE(std::filesystem::exists(cachePath()));

    auto warm = town.build();
    EXPECT_EQ(TreeScene::kTrees, warm->cacheFigures().treesRead);
    EXPECT_EQ(0, warm->cacheFigures().treesBuilt);
    EXPECT_EQ(0, warm->cacheFigures().filesWritten);

    const std::vector<TreeScene::Hit> expected = TreeScene::castRays(*uncached);
    const int hits = std::count_if(expected.begin(), expected.end(),
                                   [](const TreeScene::Hit& hit) { return hit.body >= 0; });
    // Guards the comparisons below: worlds that every ray missed would also compare equal.
    EXPECT_GT(hits, 150);
    EXPECT_TRUE(expected == TreeScene::castRays(*cold));
    EXPECT_TRUE(expected == TreeScene::castRays(*warm));
}

// The trees are read where they lie in the mapped cache: another process cutting the file
// leaves zeros behind, which a ray walks as leaves, and the viewer goes on.
TEST_F(TreeCacheTest, ACacheCutUnderAWarmWorldLeavesItCastingRays) {
    // This world is dropped at once; it is built only to write the cache that the next one maps.
    town.build();
    auto warm = town.build();
    ASSERT_EQ(TreeScene::kTrees, warm->cacheFigures().treesRead);
    // Cuts the very file that is mapped. Writing a new file under the same name would leave the
    // mapping as it was and test nothing.
    ASSERT_EQ(0, truncate(cachePath().c_str(), 0));
    const std::vector<TreeScene::Hit> hits = TreeScene::castRays(*warm);
    // Only getting through the rays is asked for; what they hit is left open, since the trees are
    // gone.
    EXPECT_FALSE(hits.empty());
}

TEST_F(TreeCacheTest, TheSameTreesGiveTheSameFile) {
    town.build();
    const std::string first = readBytes(cachePath());
    // Without the removal the second build would read the first file and write nothing, and the
    // file would be compared with itself.
    std::filesystem::remove(cachePath());
    town.build();
    EXPECT_EQ(first, readBytes(cachePath()));
}

// Whatever spoils the cache, the trees are built again and the file rewritten, which the next
// start then reads.
struct SpoilCase {
    std::string name;
    std::function<void(TreeScene&)> spoil;
    std::string reason;
};

class SpoiltCacheTest : public TreeCacheTest, public ::testing::WithParamInterface<SpoilCase> {};

// The first build supplies a good cache to spoil, the second must take no tree from it, and the
// third must read the file the second wrote.
TEST_P(SpoiltCacheTest, IsBuiltAgainAndRewritten) {
    town.build();
    GetParam().spoil(town);
    orvant::test::LogCapture log;
    auto rebuilt = town.build();
    EXPECT_EQ(0, rebuilt->cacheFigures().treesRead);
    EXPECT_EQ(TreeScene::kTrees, rebuilt->cacheFigures().treesBuilt);
    EXPECT_EQ(1, rebuilt->cacheFigures().filesWritten);
    // An empty reason means that the case asks for no particular log line.
    if (!GetParam().reason.empty()) {
        EXPECT_TRUE(log.has("INFO", GetParam().reason)) << log.text();
    }
    auto next = town.build();
    EXPECT_EQ(TreeScene::kTrees, next->cacheFigures().treesRead);
    // The uncached reference is built after the spoiling, because a case may change the town's
    // triangles as well as its files.
    EXPECT_TRUE(TreeScene::castRays(*town.build(false)) == TreeScene::castRays(*next));
}

// Exclusive-or with a value other than zero changes the byte whatever it held: 0x40 turns 0x01
// into 0x41. The offset is not checked, so it must lie inside the file.
void patchCache(TreeScene& town, std::size_t offset, char value) {
    std::string bytes = readBytes(treecache::pathFor(town.dataFile));
    bytes[offset] = static_cast<char>(bytes[offset] ^ value);
    writeBytes(treecache::pathFor(town.dataFile), bytes);
}

// The data file rewritten with other bytes of the same size, its time put back as it was.
void editKeepingSizeAndTime(TreeScene& town) {
    struct stat info {};
    ASSERT_EQ(0, stat(town.dataFile.c_str(), &info));
    std::string bytes = readBytes(town.dataFile);
    // Replaces the fourth byte, a space in the fixture's text, so the contents differ while the
    // length does not.
    bytes[3] = 'X';
    writeBytes(town.dataFile, bytes);
    // Writing moved the modification time, so the one noted beforehand is put back. The file's
    // change time cannot be restored this way.
    timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(0, utimensat(AT_FDCWD, town.dataFile.c_str(), times, 0));
}

// The offsets follow the layout of the cache file: byte 8 has to be met as the format version,
// byte 13 as the Bullet build, and the byte 40 from the end as tree data. A change of layout has
// to move them too, or a case will be refused for another reason than the one it names.
INSTANTIATE_TEST_SUITE_P(
    Spoils, SpoiltCacheTest,
    ::testing::Values(
        SpoilCase{"DataFileEditedKeepingSizeAndTime", editKeepingSizeAndTime,
                  "another version of its file"},
        SpoilCase{"DataFileTouched",
                  [](TreeScene& town) { shiftModificationTime(town.dataFile, 5); },
                  "another version of its file"},
        SpoilCase{"DataFileGrown",
                  [](TreeScene& town) { std::ofstream(town.dataFile, std::ios::app) << "more"; },
                  "another version of its file"},
        SpoilCase{"OtherFormatVersion", [](TreeScene& town) { patchCache(town, 8, 0x40); },
                  "another format version"},
        SpoilCase{"OtherBulletBuild", [](TreeScene& town) { patchCache(town, 13, 0x01); },
                  "another Bullet build"},
        SpoilCase{"DamagedTree",
                  [](TreeScene& town) {
                      const auto size =
                          std::filesystem::file_size(treecache::pathFor(town.dataFile));
                      patchCache(town, size - 40, 0x10);
                  },
                  "damaged"},
        SpoilCase{
            "NotACache",
            [](TreeScene& town) { writeBytes(treecache::pathFor(town.dataFile), "plain text"); },
            "not a collision tree cache"},
        SpoilCase{"EmptyFile",
                  [](TreeScene& town) { writeBytes(treecache::pathFor(town.dataFile), ""); }, ""},
        SpoilCase{"OtherTriangleLists",
                  [](TreeScene& town) {
                      materials::IMaterialGroup* group =
                          town.terrain->getRenderable()->getMaterialGroups(-1).front();
                      render::IndexList indices = group->getIndexData()->getIndexList();
                      // Swapping two corners turns a triangle a, b, c into b, a, c. The list keeps
                      // its length and its set of points, so only its contents give the change
                      // away.
                      std::swap(indices[0], indices[1]);
                      static_cast<materials::MaterialGroup*>(group)->setIndices(indices);
                  },
                  "other triangle lists"}),
    orvant::test::CaseName());

// The trees before the first that no longer matches were read in place; the file written
// afterwards holds them with the one built again.
TEST_F(TreeCacheTest, ALaterTreeThatNoLongerMatchesIsBuiltAndWrittenWithThoseRead) {
    town.build();
    // The house's tree comes after the terrain's two, so changing it leaves two trees to read and
    // one to build, and the single file written has to hold all three.
    materials::IMaterialGroup* group =
        town.scene.getObject("house")->getRenderable()->getMaterialGroups(-1).front();
    render::IndexList indices = group->getIndexData()->getIndexList();
    std::swap(indices[0], indices[1]);
    static_cast<materials::MaterialGroup*>(group)->setIndices(indices);
    auto rebuilt = town.build();
    EXPECT_EQ(TreeScene::kTrees - 1, rebuilt->cacheFigures().treesRead);
    EXPECT_EQ(1, rebuilt->cacheFigures().treesBuilt);
    EXPECT_EQ(1, rebuilt->cacheFigures().filesWritten);
    auto next = town.build();
    EXPECT_EQ(TreeScene::kTrees, next->cacheFigures().treesRead);
    EXPECT_TRUE(TreeScene::castRays(*town.build(false)) == TreeScene::castRays(*next));
}

TEST_F(TreeCacheTest, ACacheCutAtAnyLengthIsRefused) {
    town.build();
    const std::string whole = readBytes(cachePath());
    FileKey key;
    ASSERT_TRUE(fileKeyOf(town.dataFile, key));
    std::vector<CachedTree> trees;
    std::string reason;
    // The whole file must be accepted first; otherwise a wrong key could be what refuses every cut
    // below.
    ASSERT_TRUE(treecache::read(reinterpret_cast<const unsigned char*>(whole.data()), whole.size(),
                                key, trees, reason))
        << reason;
    // Goes from the empty file up to one byte short of the whole, so a cut falls inside every
    // field and on every boundary.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        std::string cut = whole.substr(0, length);
        EXPECT_FALSE(treecache::read(reinterpret_cast<const unsigned char*>(cut.data()), cut.size(),
                                     key, trees, reason))
            << "cut at " << length;
    }
    writeBytes(cachePath(), whole.substr(0, whole.size() / 2));
    auto rebuilt = town.build();
    EXPECT_EQ(TreeScene::kTrees, rebuilt->cacheFigures().treesBuilt);
    // The rebuilt file must equal the original byte for byte, with nothing left of the half it
    // replaced.
    EXPECT_EQ(whole, readBytes(cachePath()));
}

TEST_F(TreeCacheTest, WithoutCachingNothingIsReadOrWritten) {
    town.build();
    const std::string before = readBytes(cachePath());
    // Makes the cache outdated, so a build that did consult it would rewrite it and show up in the
    // comparison of bytes.
    shiftModificationTime(town.dataFile, 5);
    auto world = town.build(false);
    EXPECT_EQ(0, world->cacheFigures().treesRead);
    EXPECT_EQ(0, world->cacheFigures().filesWritten);
    EXPECT_EQ(before, readBytes(cachePath()));
}

TEST_F(TreeCacheTest, NoTemporaryFileIsLeftBehind) {
    town.build();
    // The outdated cache makes the second build write over an existing file, so both a first write
    // and a replacement are covered.
    shiftModificationTime(town.dataFile, 5);
    town.build();
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.get())) {
        (void)entry;
        ++entries;
    }
    // The data file and its cache.
    EXPECT_EQ(2, entries);
}

// As a town on a read-only medium: the trees are built, the cache is said once not to be kept,
// and the world stands as one built without caching.
bool buildsInReadOnlyFolder(TreeScene& town) {
    orvant::test::LogCapture log;
    auto world = town.build();
    const auto& figures = world->cacheFigures();
    // The first and the last place of the phrase being the same means it occurs once; the check
    // before it rules out that both searches found nothing.
    const bool once = log.has("INFO", "not kept for the next start") &&
                      log.text().find("not kept") == log.text().rfind("not kept");
    const bool built = figures.treesBuilt == TreeScene::kTrees && figures.filesWritten == 0 &&
                       figures.filesNotWritten == 1;
    const bool standing = TreeScene::castRays(*world) == TreeScene::castRays(*town.build(false));
    return once && built && standing && !log.has("ERROR", "");
}

TEST_F(TreeCacheTest, AReadOnlyFolderStillBuildsWithOneInfoLine) {
    // The town has not been built yet, so there is no cache to read and the build in the view has
    // to try to write one. A status of 0 stands for a true result.
    const int status =
        orvant::test::inReadOnlyView(dir.get(), [&] { return buildsInReadOnlyFolder(town); });
    if (status == orvant::test::kNoReadOnlyView)
        GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(0, status);
    EXPECT_FALSE(std::filesystem::exists(cachePath()));
}

}  // namespace
}  // namespace world
}  // namespace zelvanor
