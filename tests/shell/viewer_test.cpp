/*
 * Tests the viewer from outside, as a user meets it. Some tests start it through the fixture, send
 * keys and clicks with xdotool and compare captures of the window; others run it with options
 * until it ends and check its exit status, output and files. Input tests first let the view
 * settle, so that a later difference comes from the input. Waits have a time limit, so a viewer
 * that hangs fails the test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/case_name.h"
#include "viewerfixture.h"

namespace orvanttest {
namespace {

// Reads the size from a PNG file's header; false when the file is not a PNG.
bool pngSize(const std::string& path, std::uint32_t& width, std::uint32_t& height) {
    std::ifstream in(path, std::ios::binary);
    // 24 bytes reach just past the size: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width and height with 4 each.
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header)) return false;
    // PNG stores numbers with the highest byte first. The bytes 0, 0, 4, 0 give 4 << 8 = 1024
    // whatever the byte order of the machine.
    auto big = [&](int at) {
        return std::uint32_t(header[at]) << 24 | std::uint32_t(header[at + 1]) << 16 |
               std::uint32_t(header[at + 2]) << 8 | std::uint32_t(header[at + 3]);
    };
    width = big(16);
    height = big(20);
    return true;
}

// Takes the parameter through WithParamInterface because ViewerTest already brings the gtest Test
// base; TestWithParam would add a second one.
class ViewerEditionTest : public ViewerTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(ViewerEditionTest, WindowHasTheEditionTitleAClientAreaOf1024By768AndAFirstFrame) {
    start(GetParam(), false);
    Capture frame;
    bool drawn = waitForFirstFrame(frame);
    // The size is checked even if nothing was drawn, so one run reports both faults.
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
    // The result is stored and checked only after the key is released, so a failure cannot leave
    // the key held down.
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
    // The pixel comparison needs two captures of equal size, so a difference here ends the test.
    ASSERT_EQ(unfolded.width, still.width);
    ASSERT_EQ(unfolded.height, still.height);
    // Starts 8 pixels beyond the panel's edges and demands no change at all there.
    EXPECT_EQ(unfolded.differences(still, 530, 520, 1024, 768), 0);
}

TEST_F(ViewerTest, MapClickWithTheMapOpenMovesTheCamera) {
    start(kXiv, true);
    Capture still = settle();
    session->xdotool("key F2");
    // The click means a map spot only while the map is open, so there is no point in going on
    // without it.
    ASSERT_TRUE(changes(still, 10, 40, 1018, 329, 1000)) << "the map did not open";
    // The map spot (604, 164) sits 10 pixels right of its key in the window.
    session->xdotool("mousemove --window " + std::to_string(window) + " 614 164 click 1");
    // Looks only below the open map, which ends at y 329, so a change on the map itself cannot
    // pass for a moved camera.
    EXPECT_TRUE(changes(still, 0, 340, 1024, 768, 1000));
}

TEST_F(ViewerTest, EscapeThenNoKeepsTheViewerRunning) {
    start(kXiv, true);
    settle();
    Window dialog = openQuitDialog();
    ASSERT_NE(dialog, 0u);
    // Return presses the default button, which has to be the one that keeps the viewer running.
    session->xdotool("key Return");
    EXPECT_TRUE(waitUntil([&] { return session->findWindow(kDialogTitle) == 0; }, kReactionTime));
    // A wait that is meant to run out: the viewer gets two seconds in which it could still end,
    // and must not.
    EXPECT_FALSE(session->waitForExit(2.0));
    EXPECT_NE(session->findWindow(kXiv.titlePattern), 0u);
}

// The question is Portuguese and so are its buttons: "Sim" answers it with Alt+S.
TEST_F(ViewerTest, EscapeThenSimEndsTheViewerWithStatusZero) {
    start(kXiv, true);
    settle();
    ASSERT_NE(openQuitDialog(), 0u);
    session->xdotool("key alt+s");
    ASSERT_TRUE(session->waitForExit(kReactionTime));
    // The status is read after the wait has confirmed the end of the process.
    EXPECT_EQ(session->exitStatus(), 0) << session->output();
}

struct ScreenshotCase {
    const char* name;
    bool dataFolder;
    const char* file;
    int status;  // a view of no town at all is a failed run
};

class ScreenshotTest : public ViewerTest, public ::testing::WithParamInterface<ScreenshotCase> {};

TEST_P(ScreenshotTest, WritesAPngOfTheClientAreaAndEndsWithItsStatus) {
    layout = makeDemoLayout("xiv");
    // The layout is made complete first and then loses its town, so the missing folder is the only
    // difference from the good case.
    if (!GetParam().dataFolder) std::filesystem::remove_all(layout.dataFolder);
    std::string shot = layout.root + "/" + GetParam().file;
    ViewerSession run(kXiv.executable, layout.workdir, {"--screenshot", shot, "--frames", "3"});
    ASSERT_TRUE(run.waitForExit(kStartTime));
    EXPECT_EQ(run.exitStatus(), GetParam().status) << run.output();
    std::uint32_t width = 0, height = 0;
    // The picture is required in the failing case too: without a town the viewer still writes it
    // and then ends with status 1.
    ASSERT_TRUE(pngSize(shot, width, height));
    EXPECT_EQ(width, 1024u);
    EXPECT_EQ(height, 768u);
}

INSTANTIATE_TEST_SUITE_P(Towns, ScreenshotTest,
                         ::testing::Values(ScreenshotCase{"DemoTown", true, "shot.png", 0},
                                           ScreenshotCase{"NoDataFolder", false, "shot.png", 1},
                                           ScreenshotCase{"AccentedFileName", true, "vista-ç.png",
                                                          0}),
                         orvant::test::CaseName());

TEST_F(ViewerTest, BrokenDocumentIsReportedAndTheRestOfTheTownLoads) {
    layout = makeDemoLayout("xiv");
    useStillScene(layout);
    // The elements are never closed, so the document cannot be parsed. The stream is a temporary
    // that is closed at the end of this statement, which puts the text on disk before the viewer
    // starts.
    std::ofstream(layout.dataFolder + "/broken.dae") << "<COLLADA><library_geometries>";
    std::string log = layout.root + "/run.log";
    std::string shot = layout.root + "/shot.png";
    ViewerSession run(kXiv.executable, layout.workdir,
                      {"--log", log, "--screenshot", shot, "--frames", "2"});
    ASSERT_TRUE(run.waitForExit(kStartTime));
    // One broken file among good ones is no failed run; it only has to be named in the log.
    EXPECT_EQ(run.exitStatus(), 0) << run.output();
    std::ifstream in(log);
    // The extra parentheses keep this from being read as the declaration of a function.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("broken.dae"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST_F(ViewerTest, UnknownOptionPrintsUsageAndEndsWithStatusTwo) {
    layout = makeDemoLayout("xiv");
    ViewerSession run(kXiv.executable, layout.workdir, {"--fullscreen"});
    ASSERT_TRUE(run.waitForExit(kStartTime));
    // Status 2 separates a wrong command line from status 1, a run that showed no town.
    EXPECT_EQ(run.exitStatus(), 2);
    EXPECT_NE(run.output().find("usage:"), std::string::npos) << run.output();
}

}  // namespace
}  // namespace orvanttest
