/*
 * Checks a memo of file hashes in memory, on disk and as raw bytes. An entry answers to a path,
 * the byte offset its hash starts from and the identity of the file, and the tests change these
 * one at a time to see the lookup fail. Entries are then followed through a memo file from one
 * instance to the next, and serialised bytes are cut or altered to see them refused. Most tests
 * share one made-up identity and one hashing time, so no real file is needed until the last test,
 * which hashes one through a descriptor.
 */
#include "engine/hashmemo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/filekey.h"
#include "support/case_name.h"
#include "support/temp_files.h"

namespace zelvanor {
namespace {

constexpr std::int64_t kSecond = 1000000000;

const FileIdentity kTown{2049, 131, 311704142, 100 * kSecond, 100 * kSecond};
// Hashed a minute after its last change: settled.
constexpr std::int64_t kLater = 160 * kSecond;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(HashMemoTest, AHashIsFoundOnlyForTheSameFileBytesAndIdentity) {
    HashMemo memo;
    memo.remember("/town/terreno.cbo", 0, kTown, 7, kLater);
    std::uint64_t hash = 0;
    ASSERT_TRUE(memo.find("/town/terreno.cbo", 0, kTown, hash));
    EXPECT_EQ(7u, hash);
    // Same path and identity, but a hash taken from byte 64 is a different hash from one taken
    // from byte 0.
    EXPECT_FALSE(memo.find("/town/terreno.cbo", 64, kTown, hash));
    EXPECT_FALSE(memo.find("/town/casas.cbo", 0, kTown, hash));
    for (auto change : {&FileIdentity::device, &FileIdentity::inode, &FileIdentity::size}) {
        // A fresh copy each round, so that exactly one field differs from what was remembered.
        FileIdentity other = kTown;
        other.*change += 1;
        EXPECT_FALSE(memo.find("/town/terreno.cbo", 0, other, hash));
    }
    // The members in one braced list must share a type, so fields of another type need a loop of
    // their own.
    for (auto change : {&FileIdentity::modifiedNs, &FileIdentity::changedNs}) {
        FileIdentity other = kTown;
        other.*change += 1;
        EXPECT_FALSE(memo.find("/town/terreno.cbo", 0, other, hash));
    }
}

// A file may be written again within the same tick of the file system's clock, keeping its
// change time: one changed less than a second before it was hashed is hashed again next time.
TEST(HashMemoTest, AFileChangedJustBeforeItWasHashedIsNotRemembered) {
    HashMemo memo;
    // Hashed at 100.5 s for a change at 100 s: half a second apart, inside the one second limit.
    memo.remember("/town/terreno.cbo", 0, kTown, 7, kTown.changedNs + kSecond / 2);
    std::uint64_t hash = 0;
    EXPECT_FALSE(memo.find("/town/terreno.cbo", 0, kTown, hash));
}

TEST(HashMemoTest, TheMemoFileKeepsWhatIsRememberedAcrossStartsUntilForgotten) {
    orvant::test::TempDir dir;
    const std::string file = dir.file("cache/orvant/file-hashes");
    // The temporary memo is gone at the end of the statement, so the next one can know of the
    // entry only through the file. Remembering the same key again replaces the hash: 7 becomes 9.
    HashMemo(file).remember("/town/terreno.cbo", 0, kTown, 7, kLater);
    HashMemo(file).remember("/town/terreno.cbo", 0, kTown, 9, kLater);
    std::uint64_t hash = 0;
    HashMemo next(file);
    ASSERT_TRUE(next.find("/town/terreno.cbo", 0, kTown, hash));
    EXPECT_EQ(9u, hash);
    next.forget("/town/terreno.cbo");
    // The memo that forgot is still alive here, so forgetting must reach the file at once and not
    // wait for its destructor.
    EXPECT_FALSE(HashMemo(file).find("/town/terreno.cbo", 0, kTown, hash));
}

TEST(HashMemoTest, TheLeastRecentlyRememberedGoBeyondTheLimit) {
    HashMemo memo;
    // Runs one past the limit: kMaxEntries + 1 distinct paths are remembered, so just the oldest,
    // file0, has to go and file1 stays.
    for (std::size_t i = 0; i <= HashMemo::kMaxEntries; ++i) {
        memo.remember("/town/file" + std::to_string(i), 0, kTown, i, kLater);
    }
    std::uint64_t hash = 0;
    EXPECT_FALSE(memo.find("/town/file0", 0, kTown, hash));
    EXPECT_TRUE(memo.find("/town/file1", 0, kTown, hash));
}

TEST(HashMemoTest, ARelativeNameFindsTheEntryOfItsAbsolutePath) {
    HashMemo memo;
    const std::string absolute = (std::filesystem::current_path() / "terreno.cbo").string();
    memo.remember("./terreno.cbo", 0, kTown, 7, kLater);
    std::uint64_t hash = 0;
    EXPECT_TRUE(memo.find(absolute, 0, kTown, hash));
}

// Whatever the memo file holds, a memo that cannot be read only means hashing again.
TEST(HashMemoTest, AMemoFileCutAtAnyLengthIsRefused) {
    const std::string bytes = HashMemo::serialise(
        {{"/town/terreno.cbo", 0, kTown, 7}, {"/town/casas.cbo", 64, kTown, 9}});
    std::vector<MemoEntry> entries;
    std::string reason;
    ASSERT_TRUE(HashMemo::parse(bytes, entries, reason)) << reason;
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("/town/casas.cbo", entries[1].path);
    EXPECT_EQ(64u, entries[1].from);
    EXPECT_TRUE(entries[1].identity == kTown);
    EXPECT_EQ(9u, entries[1].hash);
    // The entries still hold the two read above when the first cut is parsed, so a refusal must
    // also empty the list it was given.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(HashMemo::parse(bytes.substr(0, length), entries, reason)) << length;
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(entries.empty());
    }
}

struct SpoiltMemo {
    std::string name;
    // Counted from the end where negative.
    long at;
    std::string reason;
};

class SpoiltMemoTest : public ::testing::TestWithParam<SpoiltMemo> {};

TEST_P(SpoiltMemoTest, IsRefusedWithItsReason) {
    std::string bytes = HashMemo::serialise({{"/town/terreno.cbo", 0, kTown, 7}});
    const long at = GetParam().at;
    // Flipping the lowest bit changes the byte whatever it was. A negative position wraps in the
    // unsigned sum: with -1 it becomes size - 1, the last byte.
    bytes[at < 0 ? bytes.size() + at : at] ^= 1;
    std::vector<MemoEntry> entries;
    std::string reason;
    EXPECT_FALSE(HashMemo::parse(bytes, entries, reason));
    EXPECT_EQ(GetParam().reason, reason);
}

// A spoilt first byte means the file is not taken for a memo at all; the two later positions are
// reported as damage to one.
INSTANTIATE_TEST_SUITE_P(Bytes, SpoiltMemoTest,
                         ::testing::Values(SpoiltMemo{"Magic", 0, "not a hash memo"},
                                           SpoiltMemo{"Entry", 20, "memo damaged"},
                                           SpoiltMemo{"Hash", -1, "memo damaged"}),
                         orvant::test::CaseName());

TEST(HashMemoTest, AFileHashedThroughTheMemoHasTheHashOfItsBytes) {
    orvant::test::TempDir dir;
    const std::string path = dir.write("town.cbo", "the bytes of a town file");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::uint64_t hash = 0;
    // The file has 24 bytes; skipping the 4 of "the " leaves the 20 that are hashed directly
    // below.
    EXPECT_TRUE(hashFileFrom(fd, path, 4, 24, hash));
    EXPECT_EQ(hashBytes("bytes of a town file", 20), hash);
    // One byte more than the file holds: the call must fail and not hash a shorter stretch.
    EXPECT_FALSE(hashFileFrom(fd, path, 4, 25, hash));
    ::close(fd);
    EXPECT_EQ("the bytes of a town file", bytesOf(path));
}

}  // namespace
}  // namespace zelvanor
