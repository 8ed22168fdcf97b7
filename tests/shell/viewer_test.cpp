#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/case_name.h"
#include "viewerlayout.h"
#include "viewersession.h"

namespace orvanttest {
namespace {

constexpr double kStartTime = 180.0;
constexpr double kReactionTime = 60.0;
const char* const kDialogTitle = "^Valdora virtual$";

struct Edition {
    const char* name;
    const char* executable;
    const char* titlePattern;
};

const Edition kXiv{"xiv", ORVANT_VIEWER_XIV, "^Valdora virtual \\(sec\\. XIV\\)$"};
const Edition kXxi{"xxi", ORVANT_VIEWER_XXI, "^Valdora virtual \\(sec\\. XXI\\)$"};

// Reads the size from a PNG file's header; false when the file is not a PNG.
bool pngSize(const std::string& path, std::uint32_t& width, std::uint32_t& height) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return false;
    auto big = [&](int at) {
        return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
               std::uint32_t(header[at + 2]) << 8 | std::uint32_t(header[at + 3]);
    };
    width = big(16);
    height = big(20);
    return true;
}

class ViewerTest : public ::testing::Test {
protected:
    // Starts the edition on its demo town, or on the still scene, and waits for its window.
    void start(const Edition& edition, bool still, std::vector<std::string> arguments = {}) {
        layout = makeDemoLayout(edition.name);
        if (still) useStillScene(layout);
        session = std::make_unique<ViewerSession>(edition.executable, layout.workdir, arguments);
        window = session->waitForWindow(edition.titlePattern, kStartTime);
        ASSERT_NE(window, 0u) << session->output();
    }

    // Waits for the first frame at full size: the window opens smaller and blank.
    bool waitForFirstFrame(Capture& frame) {
        return waitUntil(
            [&] {
                frame = session->capture(window);
                return frame.width == 1024 && frame.height == 768 && frame.distinctColours() > 4;
            },
            kStartTime);
    }

    // Takes the keyboard focus and waits for the walker to stand still on the still scene. A
    // tap of the arrow key puts the brakes on, so that nothing drifts after the landing.
    Capture settle() {
        Capture still;
        EXPECT_TRUE(waitForFirstFrame(still)) << session->output();
        session->focus(window);
        session->xdotool("key Down");
        EXPECT_TRUE(session->waitForStill(window, still, kStartTime)) << session->output();
        return still;
    }

    bool changes(const Capture& before, int x0, int y0, int x1, int y1, int atLeast) {
        return waitUntil(
            [&] {
                Capture now = session->capture(window);
                return now.width == before.width && now.height == before.height &&
                       now.differences(before, x0, y0, x1, y1) >= atLeast;
            },
            kReactionTime);
    }

    Window openQuitDialog() {
        session->xdotool("key Escape");
        Window dialog = session->waitForWindow(kDialogTitle, kReactionTime);
        EXPECT_NE(dialog, 0u);
        if (dialog) session->xdotool("windowfocus --sync " + std::to_string(dialog));
        return dialog;
    }

    ViewerLayout layout;
    std::unique_ptr<ViewerSession> session;
    Window window = 0;
};

class ViewerEditionTest : public ViewerTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(ViewerEditionTest, WindowHasTheEditionTitleAClientAreaOf1024By768AndAFirstFrame) {
    start(GetParam(), false);
    Capture frame;
    bool drawn = waitForFirstFrame(frame);
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
    EXPECT_TRUE(drawn) << "the window stays blank: " << frame.distinctColours() << " colours";
}

INSTANTIATE_TEST_SUITE_P(Editions, ViewerEditionTest, ::testing::Values(kXiv, kXxi),
                         orvant::test::CaseName());

TEST_F(ViewerTest, UpArrowWalksAndTheViewMoves) {
    start(kXiv, true);
    Capture still = settle();
    session->xdotool("keydown Up");
    bool moved = changes(still, 0, 100, 1024, 768, 1000);
    session->xdotool("keyup Up");
    EXPECT_TRUE(moved);
}

TEST_F(ViewerTest, F1UnfoldsTheHelpPanelAndLeavesTheRestOfTheView) {
    start(kXiv, true);
    Capture still = settle();
    session->xdotool("key F1");
    // The unfolded help image covers x 10..522, y 0..512.
    EXPECT_TRUE(changes(still, 10, 40, 522, 512, 1000));
    Capture unfolded = session->capture(window);
    ASSERT_EQ(unfolded.width, still.width);
    ASSERT_EQ(unfolded.height, still.height);
    EXPECT_EQ(unfolded.differences(still, 530, 520, 1024, 768), 0);
}

TEST_F(ViewerTest, MapClickWithTheMapOpenMovesTheCamera) {
    start(kXiv, true);
    Capture still = settle();
    session->xdotool("key F2");
    ASSERT_TRUE(changes(still, 10, 40, 1018, 329, 1000)) << "the map did not open";
    // The map spot (604, 164) sits 10 pixels right of its key in the window.
    session->xdotool("mousemove --window " + std::to_string(window) + " 614 164 click 1");
    EXPECT_TRUE(changes(still, 0, 340, 1024, 768, 1000));
}

TEST_F(ViewerTest, EscapeThenNoKeepsTheViewerRunning) {
    start(kXiv, true);
    settle();
    Window dialog = openQuitDialog();
    ASSERT_NE(dialog, 0u);
    session->xdotool("key Return");
    EXPECT_TRUE(waitUntil([&] { return session->findWindow(kDialogTitle) == 0; }, kReactionTime));
    EXPECT_FALSE(session->waitForExit(2.0));
    EXPECT_NE(session->findWindow(kXiv.titlePattern), 0u);
}

TEST_F(ViewerTest, EscapeThenYesEndsTheViewerWithStatusZero) {
    start(kXiv, true);
    settle();
    ASSERT_NE(openQuitDialog(), 0u);
    session->xdotool("key alt+y");
    ASSERT_TRUE(session->waitForExit(kReactionTime));
    EXPECT_EQ(session->exitStatus(), 0) << session->output();
}

struct ScreenshotCase {
    const char* name;
    bool dataFolder;
    const char* file;
};

class ScreenshotTest : public ViewerTest, public ::testing::WithParamInterface<ScreenshotCase> {};

TEST_P(ScreenshotTest, WritesAPngOfTheClientAreaAndEndsWithStatusZero) {
    layout = makeDemoLayout("xiv");
    if (!GetParam().dataFolder) std::filesystem::remove_all(layout.dataFolder);
    std::string shot = layout.root + "/" + GetParam().file;
    ViewerSession run(kXiv.executable, layout.workdir, {"--screenshot", shot, "--frames", "3"});
    ASSERT_TRUE(run.waitForExit(kStartTime));
    EXPECT_EQ(run.exitStatus(), 0) << run.output();
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE(pngSize(shot, width, height));
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
}

INSTANTIATE_TEST_SUITE_P(Towns, ScreenshotTest,
                         ::testing::Values(ScreenshotCase{"DemoTown", true, "shot.png"},
                                           ScreenshotCase{"NoDataFolder", false, "shot.png"},
                                           ScreenshotCase{"AccentedFileName", false,
                                                          "vista-ç.png"}),
                         orvant::test::CaseName());

TEST_F(ViewerTest, BrokenDocumentIsReportedAndTheRestOfTheTownLoads) {
    layout = makeDemoLayout("xiv");
    useStillScene(layout);
    std::ofstream(layout.dataFolder + "/broken.dae") << "<COLLADA><library_geometries>";
    std::string log = layout.root + "/run.log";
    std::string shot = layout.root + "/shot.png";
    ViewerSession run(kXiv.executable, layout.workdir,
                      {"--log", log, "--screenshot", shot, "--frames", "2"});
    ASSERT_TRUE(run.waitForExit(kStartTime));
    EXPECT_EQ(run.exitStatus(), 0) << run.output();
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("broken.dae"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ViewerTest, UnknownOptionPrintsUsageAndEndsWithStatusTwo) {
    layout = makeDemoLayout("xiv");
    ViewerSession run(kXiv.executable, layout.workdir, {"--fullscreen"});
    ASSERT_TRUE(run.waitForExit(kStartTime));
    EXPECT_EQ(run.exitStatus(), 2);
    EXPECT_NE(run.output().find("usage:"), std::string::npos) << run.output();
}

}  // namespace
}  // namespace orvanttest
