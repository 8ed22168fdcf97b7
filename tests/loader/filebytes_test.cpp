/*
 * Checks that FileBytes survives a file shrinking under it and that 100 of them can be open on one
 * file at the same time.
 */
#include "loader/filebytes.h"

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "colladatestfiles.h"

using orvant::test::TempFile;
using zelvanor::FileBytes;

namespace {

// Another process cutting a mapped file would end a plain reader with SIGBUS.
TEST(FileBytesTest, FileCutWhileMappedReadsAsZerosAndSaysSo) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // Four pages, so that after the cut to 100 bytes pages 1 to 3 lie wholly past the end of the
    // file while byte 50 still holds data.
    TempFile file(".cbo", std::string(4 * page, 'x'));
    FileBytes bytes;
    ASSERT_TRUE(bytes.open(file.getPath()));
    ASSERT_EQ(bytes.size(), 4 * page);
    EXPECT_EQ(bytes.data()[0], 'x');
    EXPECT_FALSE(bytes.wasCut());
    ASSERT_EQ(truncate(file.getPath().c_str(), 100), 0);
    EXPECT_EQ(bytes.data()[50], 'x');
    EXPECT_EQ(bytes.data()[2 * page + 7], '\0');
    EXPECT_EQ(bytes.data()[4 * page - 1], '\0');
    EXPECT_TRUE(bytes.wasCut());
}

TEST(FileBytesTest, ManyFilesOpenAtOnceAreAllRead) {
    TempFile file(".cbo", "scene");
    // Holding the pointers keeps earlier files open while later ones are read.
    std::vector<std::unique_ptr<FileBytes>> open;
    for (int i = 0; i < 100; ++i) {
        open.push_back(std::make_unique<FileBytes>());
        ASSERT_TRUE(open.back()->open(file.getPath()));
        ASSERT_EQ(std::string(open.back()->data(), open.back()->size()), "scene");
        EXPECT_FALSE(open.back()->wasCut());
    }
}

}  // namespace
