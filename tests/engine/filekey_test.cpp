#include "engine/filekey.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "support/temp_files.h"

namespace zelvanor {
namespace {

// Larger than the window the hash walks a file in, so that the key hashes more than one window.
std::string patternBytes() {
    std::string bytes(9 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    return bytes;
}

TEST(FileKeyTest, TheKeyHashIsTheHashOfTheWholeFile) {
    orvant::test::TempDir dir;
    const std::string bytes = patternBytes();
    FileKey key;
    ASSERT_TRUE(fileKeyOf(dir.write("data.bin", bytes), key));
    EXPECT_EQ(bytes.size(), key.size);
    EXPECT_EQ(hashBytes(bytes.data(), bytes.size()), key.hash);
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
