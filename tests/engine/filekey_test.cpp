#include "engine/filekey.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/temp_files.h"

namespace zelvanor {
namespace {

// Larger than the window the hash walks a file in, so that offsets on both sides of a window's
// edge are met.
std::string patternBytes() {
    std::string bytes(9 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    return bytes;
}

TEST(FileKeyTest, TheHashFromAnOffsetIsTheHashOfTheBytesFromThere) {
    orvant::test::TempDir dir;
    const std::string bytes = patternBytes();
    const std::string path = dir.write("data.bin", bytes);
    const std::size_t window = 8 * 1024 * 1024;
    for (std::size_t offset : {std::size_t{0}, std::size_t{48}, window - 1, window, window + 3,
                               bytes.size()}) {
        std::uint64_t hash = 0;
        ASSERT_TRUE(hashFileFrom(path, offset, hash)) << offset;
        EXPECT_EQ(hashBytes(bytes.data() + offset, bytes.size() - offset), hash) << offset;
    }
    std::uint64_t hash = 0;
    EXPECT_FALSE(hashFileFrom(path, bytes.size() + 1, hash));
}

// Keys are remembered within the process, but a file written again is hashed again, even when
// its size and modification time are put back as they were.
TEST(FileKeyTest, AFileRewrittenWithItsOldSizeAndTimeGetsItsNewHash) {
    orvant::test::TempDir dir;
    const std::string path = dir.write("town.cbo", "first version");
    FileKey before;
    ASSERT_TRUE(fileKeyOf(path, before));
    EXPECT_EQ(hashBytes("first version", 13), before.hash);

    struct stat info {};
    ASSERT_EQ(0, stat(path.c_str(), &info));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "other version";
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));

    FileKey after;
    ASSERT_TRUE(fileKeyOf(path, after));
    EXPECT_EQ(before.size, after.size);
    EXPECT_EQ(before.modifiedNs, after.modifiedNs);
    EXPECT_EQ(hashBytes("other version", 13), after.hash);
}

}  // namespace
}  // namespace zelvanor
