/*
 * Runs the viewers as whole programs and judges them by exit status, output, written files and
 * window pixels. The tests that need a window mostly go the same way: start the viewer on the
 * still scene, settle to get a reference frame, send keys or clicks, then poll until a chosen
 * rectangle differs from the reference. Small helpers find the yellow arrow on the map and measure
 * which way it points. Pixel positions hold for a 1024 by 768 window unless the test changes the
 * size, and the order of keys matters, since later steps build on the map or the place reached
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "viewerfixture.h"

namespace orvanttest {
namespace {

namespace fs = std::filesystem;

// Reads raw bytes, which the cut scene file below needs. A missing file gives an empty text, so a
// search in it simply finds nothing.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Pixels of the "you are here" arrow's yellow inside the square of the given half side.
int markerPixels(const Capture& frame, int x, int y, int half) {
    int count = 0;
    // The square is cut to the frame and leaves out its far edges: half 30 around (393, 170)
    // covers x 363 to 422 and y 140 to 199.
    for (int py = std::max(0, y - half); py < std::min(frame.height, y + half); ++py) {
        for (int px = std::max(0, x - half); px < std::min(frame.width, x + half); ++px) {
            const std::uint32_t c = frame.at(px, py);
            const int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
            // 0xffd700, with 255, 215 and 0, counts; pure yellow 0xffff00 does not, as its green
            // is too high. arrowNear tests for the same range in reverse, so the limits must be
            // changed in both.
            if (r > 220 && g > 180 && g < 240 && b < 60) ++count;
        }
    }
    return count;
}

// The map's yellow arrow near (x, y): where it is and how far it reaches past its middle each way.
// The middle is the triangle's centroid; the tip reaches twice as far ahead as the back behind.
struct Arrow {
    // 0 means that no arrow was found; the other fields then stay 0 as well.
    int pixels = 0;
    float x = 0.0f;
    float y = 0.0f;
    // Positive when it leads right (down), negative left (up).
    float leadX = 0.0f;
    float leadY = 0.0f;
};

// The middle is the mean of the matching pixels and the lead is the reach one way less the reach
// the other. An arrow over y 160 to 178 with its mean at 172 has leadY 6 - 12 = -6, so it points
// up.
Arrow arrowNear(const Capture& frame, int x, int y, int half) {
    Arrow arrow;
    // The limits start at the wrong ends, so that the first matching pixel sets both.
    int minX = frame.width, maxX = -1, minY = frame.height, maxY = -1;
    for (int py = std::max(0, y - half); py < std::min(frame.height, y + half); ++py) {
        for (int px = std::max(0, x - half); px < std::min(frame.width, x + half); ++px) {
            const std::uint32_t c = frame.at(px, py);
            const int r = c >> 16 & 0xff, g = c >> 8 & 0xff, b = c & 0xff;
            if (r <= 220 || g <= 180 || g >= 240 || b >= 60) continue;
            ++arrow.pixels;
            arrow.x += px;
            arrow.y += py;
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    }
    // Leaves before the divisions, which need at least one pixel.
    if (arrow.pixels == 0) return arrow;
    arrow.x /= arrow.pixels;
    arrow.y /= arrow.pixels;
    arrow.leadX = (maxX - arrow.x) - (arrow.x - minX);
    arrow.leadY = (maxY - arrow.y) - (arrow.y - minY);
    return arrow;
}

// Mean of the three colour channels, 0 to 255, in whole numbers. The rectangle is not cut to the
// frame, so it must lie inside it; one without area gives 0.
int meanBrightness(const Capture& frame, int x0, int y0, int x1, int y1) {
    long sum = 0, n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x, ++n) {
            const std::uint32_t c = frame.at(x, y);
            sum += ((c >> 16 & 0xff) + (c >> 8 & 0xff) + (c & 0xff)) / 3;
        }
    }
    return n ? static_cast<int>(sum / n) : 0;
}

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
struct HelpCase {
    const char* name;
    std::map<std::string, std::string> environment;
};

class HelpTest : public ViewerTest, public ::testing::WithParamInterface<HelpCase> {};

// The usage is printed before the toolkit opens the display, so it needs none.
TEST_P(HelpTest, PrintsTheWholeUsageAndEndsWithStatusZero) {
    layout = makeDemoLayout("xiv");
    ViewerSession run(kXiv.executable, layout.workdir, {"--help"}, GetParam().environment);
    // Has to stop the test on failure: until the end has been seen, the exit status is still -1.
    ASSERT_TRUE(run.waitForExit(kReactionTime));
    EXPECT_EQ(run.exitStatus(), 0) << run.output();
    for (const char* option : {"usage:", "--data", "--log", "--screenshot", "--frames",
                               "--viewpoint", "--stereo", "--under-water", "--tour-check"}) {
        EXPECT_NE(run.output().find(option), std::string::npos) << option << run.output();
    }
}

// The empty map leaves the display as the test process has it; the empty value in the second case
// removes DISPLAY from the viewer's environment.
INSTANTIATE_TEST_SUITE_P(Displays, HelpTest,
                         ::testing::Values(HelpCase{"WithDisplay", {}},
                                           HelpCase{"WithoutDisplay", {{"DISPLAY", ""}}}),
                         [](const ::testing::TestParamInfo<HelpCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ViewerTest, UnknownOptionWithoutADisplayIsRefusedWithStatusTwo) {
    layout = makeDemoLayout("xiv");
    // With no display to open, the refusal has to come from the check of the arguments.
    ViewerSession run(kXiv.executable, layout.workdir, {"--fullscreen"}, {{"DISPLAY", ""}});
    ASSERT_TRUE(run.waitForExit(kReactionTime));
    EXPECT_EQ(run.exitStatus(), 2);
    EXPECT_NE(run.output().find("unknown option: --fullscreen"), std::string::npos) << run.output();
}

TEST_F(ViewerTest, MissingDataFolderIsToldTheLogIsMadeAndTheScreenshotRunFails) {
    layout = makeDemoLayout("xiv");
    // The folder goes after the layout is made, so the rest of what the generator wrote is still
    // in place.
    fs::remove_all(layout.dataFolder);
    const std::string log = layout.root + "/run.log", shot = layout.root + "/shot.png";
    ViewerSession run(kXiv.executable, layout.workdir,
                      {"--log", log, "--screenshot", shot, "--frames", "2"});
    // Given the long start time rather than the reaction time, because this run gets past its
    // arguments and has to end by itself.
    ASSERT_TRUE(run.waitForExit(kStartTime));
    EXPECT_EQ(run.exitStatus(), 1) << run.output();
    EXPECT_NE(run.output().find("orvant: Data folder not found: "), std::string::npos)
        << run.output();
    ASSERT_TRUE(fs::exists(log));
    EXPECT_NE(fileText(log).find("Data folder not found"), std::string::npos);
}

// A cut scene file beside a good one: the rest of the town runs, the file is named on stderr
// and in a panel over the view until a key puts it away.
TEST_F(ViewerTest, CutSceneFileIsShownInAPanelAndOnStderrAndTheRestRuns) {
    layout = makeDemoLayout("xiv");
    const std::string houses = layout.dataFolder + "/casas.cbo";
    // The bytes must be read before useStillScene, which empties the data folder. Half of them are
    // then written back beside the still scene.
    const std::string bytes = fileText(houses);
    useStillScene(layout);
    std::ofstream(houses, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // Started by hand, because start would make the layout anew and so wipe out the cut file.
    session = std::make_unique<ViewerSession>(kXiv.executable, layout.workdir,
                                              std::vector<std::string>{});
    window = session->waitForWindow(kXiv.titlePattern, kStartTime);
    ASSERT_NE(window, 0u) << session->output();
    Capture shown;
    ASSERT_TRUE(waitForFirstFrame(shown)) << session->output();
    // The panel is dark over the still scene's light ground and sky; measured right of its
    // short last line, where no letter lies.
    ASSERT_TRUE(waitUntil(
        [&] {
            shown = session->capture(window);
            return meanBrightness(shown, 320, 88, 560, 100) < 90;
        },
        kReactionTime))
        << meanBrightness(shown, 320, 88, 560, 100);
    EXPECT_NE(session->output().find("orvant: Not loaded: casas.cbo: "), std::string::npos)
        << session->output();
    // Also moves the pointer to (700, 700), well away from the measured strip.
    session->focus(window);
    session->xdotool("key Down");
    // The strip holds 240 by 12, or 2880 pixels, of which 1000 have to change.
    EXPECT_TRUE(changes(shown, 320, 88, 560, 100, 1000)) << "the panel stayed";
    EXPECT_TRUE(session->isRunning());
}

TEST_F(ViewerTest, OpenMapMarksTheWalkerAndTheMarkMovesWithHim) {
    start(kXiv, true);
    Capture still = settle();
    session->xdotool("key F2");
    // The start is map spot (383, 170), drawn 10 pixels right of its key.
    EXPECT_TRUE(waitUntil([&] { return markerPixels(session->capture(window), 393, 170, 30) > 20; },
                          kReactionTime))
        << "no marker at the start";
    session->xdotool("mousemove --window " + std::to_string(window) + " 614 164 click 1");
    // Looks below y 340, under the open map, so that the map opening or closing cannot pass for
    // the jump. The reference frame was taken before the map was opened.
    ASSERT_TRUE(changes(still, 0, 340, 1024, 768, 1000)) << "the jump did not happen";
    session->xdotool("key F2");
    EXPECT_TRUE(waitUntil(
        [&] {
            // One capture serves both conditions, so they speak of the same moment. The two
            // squares do not overlap: they cover x 584 to 643 and 363 to 422.
            Capture map = session->capture(window);
            return markerPixels(map, 614, 164, 30) > 20 && markerPixels(map, 393, 170, 30) == 0;
        },
        kReactionTime))
        << "the marker stayed behind";
}

// Left turns the walker where he stands (his arrow on the map turns a quarter); in flight, after
// V, Ctrl+Up carries him five units a press the way he now faces.
TEST_F(ViewerTest, LeftTurnsTheWalkerOnTheSpotAndAfterVUpFliesHimAhead) {
    start(kXiv, true);
    settle();
    session->xdotool("key F2");
    Arrow before;
    ASSERT_TRUE(waitUntil(
        [&] {
            before = arrowNear(session->capture(window), 393, 170, 30);
            return before.pixels > 20;
        },
        kReactionTime))
        << "no marker at the start";
    // The arrow starts out upright on the map; the margin of 3 pixels keeps a nearly even lead
    // from counting as a direction.
    EXPECT_GT(std::fabs(before.leadY), std::fabs(before.leadX) + 3.0f);
    // The key is held for a second within a single xdotool command.
    session->xdotool("keydown Left sleep 1 keyup Left");
    Arrow turned;
    EXPECT_TRUE(waitUntil(
        [&] {
            turned = arrowNear(session->capture(window), 393, 170, 30);
            return turned.pixels > 20 && std::fabs(turned.leadX) > std::fabs(turned.leadY) + 3.0f;
        },
        kReactionTime))
        << "lead " << turned.leadX << ", " << turned.leadY;
    // Only the direction may change: the arrow's middle has to stay within 3 pixels.
    EXPECT_NEAR(turned.x, before.x, 3.0f);
    EXPECT_NEAR(turned.y, before.y, 3.0f);

    session->xdotool("key v");
    session->xdotool("key --repeat 8 --delay 50 ctrl+Up");
    // The turn may leave the arrow pointing either way along x, so the sign found here steers the
    // checks that follow.
    const float ahead = turned.leadX > 0.0f ? 1.0f : -1.0f;
    EXPECT_TRUE(waitUntil(
        [&] {
            // The square is shifted 40 pixels ahead and widened to half 60. Flying right it covers
            // x 373 to 492, which still holds the starting place, so a small move is seen too.
            // Multiplying by the sign makes progress positive both ways.
            Arrow flown =
                arrowNear(session->capture(window), 393 + static_cast<int>(ahead * 40), 170, 60);
            return flown.pixels > 20 && (flown.x - before.x) * ahead > 15.0f;
        },
        kReactionTime))
        << "the marker did not move ahead";
}

// The config folder under the root is the one ViewerSession gives the viewer as XDG_CONFIG_HOME.
std::string settingsFile(const ViewerLayout& layout) {
    return fileText(layout.root + "/config/orvant/orvant.conf");
}

TEST_F(ViewerTest, F3ShowsStatisticsF12SavesTheViewAndTheChoiceIsKept) {
    start(kXiv, true);
    // Made after start, which empties the root, and before F12. The viewer's HOME is the root, so
    // this is its user's picture folder.
    fs::create_directories(layout.root + "/Pictures");
    Capture still = settle();
    session->xdotool("key F3");
    EXPECT_TRUE(changes(still, 8, 700, 500, 760, 200)) << "no statistics line";
    session->xdotool("key F12");
    const std::string told = "Screenshot saved: " + layout.root + "/Pictures/orvant-";
    // The message is waited for before the folder is counted, so that the count does not come
    // before the picture.
    ASSERT_TRUE(
        waitUntil([&] { return session->output().find(told) != std::string::npos; }, kReactionTime))
        << session->output();
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(layout.root + "/Pictures")) {
        // Adds 1 for a png file and 0 for others.
        shots += entry.path().extension() == ".png";
    }
    EXPECT_EQ(shots, 1);
    EXPECT_NE(settingsFile(layout).find("Statistics=1"), std::string::npos) << settingsFile(layout);
}

TEST_F(ViewerTest, F11FillsTheScreenWhereTheMapScalesAndStaysClickable) {
    start(kXiv, true);
    settle();
    session->xdotool("key F11");
    Capture full;
    ASSERT_TRUE(waitUntil(
        [&] {
            full = session->capture(window);
            // Needs a test screen of exactly this size.
            return full.width == 1280 && full.height == 1024;
        },
        kReactionTime))
        << full.width << "x" << full.height;
    EXPECT_NE(settingsFile(layout).find("Fullscreen=1"), std::string::npos);
    // Replaces the reference with a settled full-screen frame, so that redrawing after the resize
    // is not taken for the map.
    ASSERT_TRUE(session->waitForStill(window, full, kReactionTime));
    session->xdotool("key F2");
    // Scaled by 1.25 the map reaches x 1272 and y 411.
    ASSERT_TRUE(changes(full, 13, 60, 1272, 400, 1000)) << "the map did not open";
    // The spot of the map test, (614, 164), times 1.25 is (767.5, 205).
    session->xdotool("mousemove --window " + std::to_string(window) + " 768 205 click 1");
    // Starts at y 430, below the map's lower edge, so a change here is the view after the jump.
    EXPECT_TRUE(changes(full, 0, 430, 1280, 1024, 1000));
}

TEST_F(ViewerTest, At800By600TheWholeMapShowsAndItsFarthestSpotIsClickable) {
    start(kXxi, true);
    settle();
    // The command does not wait for the new size, so the size is polled before a new reference is
    // taken.
    session->xdotool("windowsize " + std::to_string(window) + " 800 600");
    Capture small;
    ASSERT_TRUE(waitUntil(
        [&] {
            small = session->capture(window);
            return small.width == 800 && small.height == 600;
        },
        kReactionTime))
        << small.width << "x" << small.height;
    ASSERT_TRUE(session->waitForStill(window, small, kReactionTime));
    session->xdotool("key F2");
    // The rectangle spans nearly the whole width, as the map shrinks with the window: 800 / 1024
    // is 0.78125. The spot clicked next is drawn 10 pixels right of its key, and 932 and 91 times
    // that scale give about 728 and 71.
    ASSERT_TRUE(changes(small, 8, 40, 795, 255, 1000)) << "the map did not open";
    // Spot 8 of edition XXI lite, key (922, 91), scaled by 0.78125.
    session->xdotool("mousemove --window " + std::to_string(window) + " 728 71 click 1");
    // Counts changes below y 270, clear of the rectangle in which the map was looked for.
    EXPECT_TRUE(changes(small, 0, 270, 800, 600, 1000));
}

}  // namespace
}  // namespace orvanttest
