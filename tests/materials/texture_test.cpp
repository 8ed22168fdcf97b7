#include <IL/il.h>
#include <gtest/gtest.h>

#include "materials/ctexturedevil.h"
#include "support/gl_context.h"
#include "support/log_capture.h"
#include "support/temp_files.h"
#include "support/test_images.h"

namespace {

using namespace orvant::test;
using zelvanor::materials::CTextureDevIL;

const Rgba kBlue = {0, 0, 255, 255};

TEST(TextureTest, ImageLoadedWithoutAContextKeepsItsSizeAndGetsNoName) {
    orvant::test::releaseGLContext();
    ilInit();
    TempDir dir;
    std::string file = dir.file("wall.tga");
    dir.write("wall.tga", tgaBytes(uniformPicture(4, 2, kBlue), true));
    CTextureDevIL texture;
    texture.load(file);
    EXPECT_EQ(0u, texture.getGlName());
    EXPECT_EQ(4, texture.getWidth());
    EXPECT_EQ(2, texture.getHeight());
    EXPECT_EQ(file, texture.getFileName());
}

}  // namespace
