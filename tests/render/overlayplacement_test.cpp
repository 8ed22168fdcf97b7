/*
 * Checks how an overlay laid out for 1024 by 768 is scaled and shifted into windows of other
 * sizes. The parameterised cases pin the scale and the left offset for single sizes, and the later
 * tests push menu bar quads and viewpoint positions through the same placement. The last test also
 * goes the other way, from window pixels back to layout units, so the two directions are held to
 * agree.
 */
#include "render/overlayplacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/viewpointtable.h"

namespace {

using zelvanor::render::Edition;
using zelvanor::render::OverlayPlacement;
using zelvanor::render::overlayPlacement;

struct PlacementCase {
    const char* name;
    // The expected scale is the smaller of width / 1024 and height / 768, and offsetX is half the
    // width then left over. For 1920 x 1080 the scale is min(1.875, 1.40625) = 1.40625, the layout
    // becomes 1440 wide, and (1920 - 1440) / 2 = 240.
    int width, height;
    float scale, offsetX;
};

class OverlayPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(OverlayPlacementTest, ScalesEvenlyToFitAnchoredTopAndCentredAcross) {
    const OverlayPlacement placement = overlayPlacement(GetParam().width, GetParam().height);
    EXPECT_FLOAT_EQ(placement.scale, GetParam().scale);
    EXPECT_FLOAT_EQ(placement.offsetX, GetParam().offsetX);
}

// A 0 by 0 window must give scale 1 and offset 0, not the zero its ratios would yield. Tall is
// limited by its width, 1280 / 1024 = 1.25, so the spare height shows in neither value.
INSTANTIATE_TEST_SUITE_P(Windows, OverlayPlacementTest,
                         ::testing::Values(PlacementCase{"AsLaidOut", 1024, 768, 1.0f, 0.0f},
                                           PlacementCase{"Small", 800, 600, 0.78125f, 0.0f},
                                           PlacementCase{"Smallest", 640, 480, 0.625f, 0.0f},
                                           PlacementCase{"Tall", 1280, 1024, 1.25f, 0.0f},
                                           PlacementCase{"Wide", 1920, 1080, 1.40625f, 240.0f},
                                           PlacementCase{"Letterbox", 500, 300, 0.390625f, 50.0f},
                                           PlacementCase{"NoWindowYet", 0, 0, 1.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                             // This becomes part of the test's name, so each case needs a unique
                             // name of letters and digits.
                             return std::string(info.param.name);
                         });

TEST(OverlayPlacementTest, At1024By768TheQuadsAreDrawnExactlyAsLaidOut) {
    const OverlayPlacement placement = overlayPlacement(1024, 768);
    for (bool unfolded : {false, true}) {
        const auto laidOut = zelvanor::render::menuBarQuad(Edition::XIV, unfolded);
        const auto placed = placement.place(laidOut);
        for (int i = 0; i < 4; ++i) {
            // Exact comparison is meant here: a scale of 1 and an offset of 0 leave a coordinate
            // without any rounding.
            EXPECT_EQ(placed.corners[i].x, laidOut.corners[i].x);
            EXPECT_EQ(placed.corners[i].y, laidOut.corners[i].y);
            EXPECT_EQ(placed.corners[i].t, laidOut.corners[i].t);
        }
    }
}

TEST(OverlayPlacementTest, AtSmallerSizesTheMenuBarEndsInsideTheWindow) {
    for (auto size : {std::pair{800, 600}, std::pair{640, 480}, std::pair{500, 300}}) {
        const auto placed = overlayPlacement(size.first, size.second)
                                .place(zelvanor::render::menuBarQuad(Edition::XXILite, true));
        // Both messages print the width alone, which is enough to tell the three sizes apart.
        EXPECT_LE(placed.corners[2].x, size.first) << size.first;
        EXPECT_LE(placed.corners[2].y, size.second) << size.first;
    }
}

// A click on a spot's centre, wherever the scaled map puts it, reads back as that spot's key.
TEST(OverlayPlacementTest, EverySpotIsFoundAgainFromItsPlaceInTheWindow) {
    for (Edition edition : {Edition::XIV, Edition::XXILite}) {
        for (auto size : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1280, 1024},
                          std::pair{1920, 1080}, std::pair{3840, 2160}}) {
            const OverlayPlacement placement = overlayPlacement(size.first, size.second);
            for (const auto& [key, position] : zelvanor::viewpointTableOf(edition)) {
                // The table key lies 10 layout units left of the centre in x and level with it in
                // y. Rounding to a whole pixel moves the point by at most half a pixel, which at
                // the smallest scale here is 0.5 / 0.625 = 0.8 layout units, well inside the 5
                // allowed below.
                const int x = static_cast<int>(std::lround(placement.windowX(key.first + 10.0f)));
                const int y = static_cast<int>(std::lround(placement.windowY(key.second)));
                EXPECT_LT(std::abs(placement.layoutX(x) - (key.first + 10)), 5) << size.first;
                EXPECT_LT(std::abs(placement.layoutY(y) - key.second), 5) << size.first;
                EXPECT_LT(x, size.first);
            }
        }
    }
}

}  // namespace
