#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "viewerlayout.h"
#include "viewersession.h"

namespace orvanttest {

inline constexpr double kStartTime = 180.0;
inline constexpr double kReactionTime = 60.0;
inline const char* const kDialogTitle = "^Valdora virtual$";

struct Edition {
    const char* name;
    const char* executable;
    const char* titlePattern;
};

inline const Edition kXiv{"xiv", ORVANT_VIEWER_XIV, "^Valdora virtual \\(sec\\. XIV\\)$"};
inline const Edition kXxi{"xxi", ORVANT_VIEWER_XXI, "^Valdora virtual \\(sec\\. XXI\\)$"};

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

    // The folded help strip, drawn from the first frame of the town on, out of the splash's way.
    static bool helpStripShows(const Capture& frame) {
        const std::uint32_t first = frame.at(20, 20);
        for (int y = 5; y < 35; ++y) {
            for (int x = 15; x < 300; ++x) {
                if (frame.at(x, y) != first) return true;
            }
        }
        return false;
    }

    // Waits for the first frame of the town at full size: until then the window shows its clear
    // colour, partly under the splash.
    bool waitForFirstFrame(Capture& frame) {
        return waitUntil(
            [&] {
                frame = session->capture(window);
                return frame.width == 1024 && frame.height == 768 && helpStripShows(frame);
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

}  // namespace orvanttest
