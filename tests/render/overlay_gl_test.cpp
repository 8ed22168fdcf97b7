#include <IL/il.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "render/render_fixtures.h"
#include "render/rendermanager.h"
#include "support/test_images.h"

namespace {

using orvant::test::bmpBytes;
using orvant::test::Picture;
using zelvanor::render::Edition;
using zelvanor::render::RenderManager;

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
constexpr int kHelpWidth = 1024;
constexpr int kHelpHeight = 512;
constexpr int kMenuSize = 1024;
// Blue tells the two images apart; red and green carry the row.
constexpr int kHelpBlue = 100;
constexpr int kMenuBlue = 200;

// Texture row k (counted from the image's bottom row) is coloured (k % 256, 64 * (k / 256), blue).
Picture rowNumberedPicture(int width, int height, int blue) {
    Picture picture{width, height, {}};
    picture.pixels.resize(width * height);
    for (int fromTop = 0; fromTop < height; ++fromTop) {
        const int row = height - 1 - fromTop;
        for (int x = 0; x < width; ++x) {
            picture.pixels[fromTop * width + x] = {static_cast<std::uint8_t>(row % 256),
                                                   static_cast<std::uint8_t>(64 * (row / 256)),
                                                   static_cast<std::uint8_t>(blue), 255};
        }
    }
    return picture;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// What the overlay shows at one window pixel: which image and which of its rows, or nothing.
struct Seen {
    int blue;
    int row;
};

// The overlay drawn over a 1024 x 768 framebuffer, from images that the manager finds under
// ../texturas/ of a working folder of this process's own.
class OverlayGLTest : public rendertest::RenderGLTest {
protected:
    static void SetUpTestSuite() {
        ilInit();
        root = ::testing::TempDir() + "overlay_" + std::to_string(::getpid());
        std::system(("mkdir -p " + root + "/work " + root + "/texturas").c_str());
        writeFile(root + "/texturas/menuAjuda.png",
                  bmpBytes(rowNumberedPicture(kHelpWidth, kHelpHeight, kHelpBlue)));
        writeFile(root + "/texturas/menus.png",
                  bmpBytes(rowNumberedPicture(kMenuSize, kMenuSize, kMenuBlue)));
    }
    static void TearDownTestSuite() { std::system(("rm -rf " + root).c_str()); }

    void SetUp() override {
        RenderGLTest::SetUp();
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWindowWidth, kWindowHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        char buffer[4096];
        ASSERT_NE(nullptr, getcwd(buffer, sizeof buffer));
        previousDirectory = buffer;
        ASSERT_EQ(0, chdir((root + "/work").c_str()));
    }

    void TearDown() override {
        EXPECT_EQ(0, chdir(previousDirectory.c_str()));
        manager().setEdition(Edition::XIV);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &colour);
        glDeleteFramebuffers(1, &framebuffer);
        RenderGLTest::TearDown();
    }

    static RenderManager& manager() { return *RenderManager::instance(); }

    static void setFolds(bool helpUnfolded, bool menuUnfolded) {
        if (manager().isHelpUnfolded() != helpUnfolded) manager().toggleOverlay(1);
        if (manager().isMenuUnfolded() != menuUnfolded) manager().toggleOverlay(2);
    }

    // x from the left, y from the top of the window.
    Seen seenAt(int x, int y) const {
        auto pixel = readPixel(x, kWindowHeight - 1 - y);
        return Seen{pixel[2], pixel[0] + 256 * (pixel[1] / 64)};
    }

    static std::string root;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    std::string previousDirectory;
};

std::string OverlayGLTest::root;

TEST_F(OverlayGLTest, PanelsSitAtTheirRectanglesAndShowTheirRows) {
    struct Case {
        Edition edition;
        bool unfolded;
        int menuHeight;
        int menuTopRow;  // the row just above the one shown at the window's top line
        int helpHeight;
    } cases[] = {
        {Edition::XIV, false, 40, 223, 40},
        {Edition::XIV, true, 329, 512, kHelpHeight},
        {Edition::XXILite, false, 40, 735, 40},
        {Edition::XXILite, true, 329, 1024, kHelpHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition == Edition::XIV ? "XIV" : "XXI lite") +
                     (c.unfolded ? " unfolded" : " folded"));
        glClear(GL_COLOR_BUFFER_BIT);
        manager().setEdition(c.edition);
        setFolds(c.unfolded, c.unfolded);
        manager().drawOverlay(kWindowWidth, kWindowHeight);

        for (int y : {0, c.menuHeight / 2, c.menuHeight - 1}) {
            for (int x : {10, 500, 1017}) {
                Seen seen = seenAt(x, y);
                EXPECT_EQ(kMenuBlue, seen.blue) << x << "," << y;
                EXPECT_EQ(c.menuTopRow - 1 - y, seen.row) << x << "," << y;
            }
        }
        // Left of the panels there is nothing; right of the menu bar the wider help panel shows.
        EXPECT_EQ(0, seenAt(9, 0).blue);
        Seen right = seenAt(1018, 0);
        EXPECT_EQ(kHelpBlue, right.blue);
        EXPECT_EQ(c.helpHeight - 1, right.row);
        // Folded, the help strip shows the image's bottom rows.
        Seen helpBottom = seenAt(1020, c.helpHeight - 1);
        EXPECT_EQ(kHelpBlue, helpBottom.blue);
        EXPECT_EQ(0, helpBottom.row);
        EXPECT_EQ(0, seenAt(1020, c.helpHeight).blue);
        // Below the menu bar: the unfolded help panel, or nothing.
        EXPECT_EQ(c.unfolded ? kHelpBlue : 0, seenAt(500, c.menuHeight).blue);
    }
}

}  // namespace
