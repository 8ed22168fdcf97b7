/*
 * Checks that a mapped file gives back exactly the bytes on disk, and that opening an empty file,
 * a missing one or a folder fails.
 */
#include "engine/mappedfile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_files.h"

namespace zelvanor {
namespace {

// Over a huge page.
std::string patternBytes() {
    std::string bytes(3 * 1024 * 1024 + 5, '\0');
    // 251 is prime, so the pattern repeats every 251 bytes, out of step with pages: a page mapped
    // at the wrong place would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 % 251);
    return bytes;
}

std::string bytesOf(const MappedFile& file) {
    return std::string(reinterpret_cast<const char*>(file.data()), file.size());
}

TEST(MappedFileTest, ReadsTheWholeFileAndRefusesWhatIsNoFileOrEmpty) {
    orvant::test::TempDir dir;
    const std::string bytes = patternBytes();
    MappedFile file;
    ASSERT_TRUE(file.open(dir.write("data.bin", bytes)));
    EXPECT_EQ(bytes, bytesOf(file));
    EXPECT_FALSE(file.open(dir.write("empty.bin", "")));
    // The object had the first file open, so a failed open must also let go of the earlier
    // mapping.
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.open(dir.file("missing.bin")));
    EXPECT_FALSE(file.open(dir.get()));
}

}  // namespace
}  // namespace zelvanor
