#include "engine/mappedfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_files.h"

namespace zelvanor {
namespace {

// Over a huge page, so that a copy is made in more than one.
std::string patternBytes() {
    std::string bytes(3 * 1024 * 1024 + 5, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    return bytes;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string bytesOf(const MappedFile& file) {
    return std::string(reinterpret_cast<const char*>(file.data()), file.size());
}

class MappedFileTest : public ::testing::TestWithParam<MappedFile::Access> {};

TEST_P(MappedFileTest, ReadsTheWholeFileAndRefusesWhatIsNoFileOrEmpty) {
    orvant::test::TempDir dir;
    const std::string bytes = patternBytes();
    MappedFile file;
    ASSERT_TRUE(file.open(dir.write("data.bin", bytes), GetParam()));
    EXPECT_EQ(bytes, bytesOf(file));
    EXPECT_FALSE(file.open(dir.write("empty.bin", ""), GetParam()));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.open(dir.file("missing.bin"), GetParam()));
    EXPECT_FALSE(file.open(dir.get(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Access, MappedFileTest,
                         ::testing::Values(MappedFile::Access::ReadOnly,
                                           MappedFile::Access::PrivateCopy));

// A private copy is written to in place (collision trees are fixed up where they lie); neither
// the writes nor another process cutting the file reach it.
TEST(MappedFilePrivateCopyTest, WritesStayInTheCopyAndACutFileLeavesItWhole) {
    orvant::test::TempDir dir;
    const std::string bytes = patternBytes();
    const std::string path = dir.write("trees.bvh", bytes);
    MappedFile file;
    ASSERT_TRUE(file.open(path, MappedFile::Access::PrivateCopy));
    file.data()[7] = 'x';
    ASSERT_EQ(0, truncate(path.c_str(), 100));
    EXPECT_EQ('x', file.data()[7]);
    EXPECT_EQ(bytes.substr(8), bytesOf(file).substr(8));
    EXPECT_EQ(bytes.substr(0, 100), contentsOf(path));
}

}  // namespace
}  // namespace zelvanor
