/*
 * Checks the fit that turns town positions into map pixels, and the arrow drawn at the result. The
 * fit is learned from a table that pairs map keys with positions in the town. An exact table made
 * here proves the arithmetic, degenerate tables prove that a bad fit is reported as invalid, and
 * the real tables are held to a looser limit.
 */
#include "mapmarker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvant {
namespace {

using zelvanor::math::Vec3;

// Spots of a map drawn at 2 pixels a unit, x across and z down, the town's origin at (500, 150).
zelvanor::ViewpointTable exactSpots() {
    zelvanor::ViewpointTable spots;
    for (auto [x, z] : {std::pair{-100.0f, -50.0f}, std::pair{120.0f, 30.0f},
                        std::pair{10.0f, 60.0f}, std::pair{-40.0f, 10.0f}}) {
        // The key lies 10 pixels left of the spot's place on the map: x = -100 is drawn at 500 -
        // 200 = 300 and gets the key 290. All products are whole numbers, so the casts lose
        // nothing.
        spots[{static_cast<int>(490 + 2 * x), static_cast<int>(150 + 2 * z)}] = {Vec3(x, 12.0f, z)};
    }
    return spots;
}

TEST(MapProjectionTest, PutsEachSpotsPositionOnItsKeyAndOthersBetween) {
    const MapProjection projection = MapProjection::fit(exactSpots());
    ASSERT_TRUE(projection.isValid());
    float x = 0.0f, y = 0.0f;
    projection.toMap(-100.0f, -50.0f, x, y);
    EXPECT_NEAR(x, 300.0f, 1e-3f);
    EXPECT_NEAR(y, 50.0f, 1e-3f);
    projection.toMap(0.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 500.0f, 1e-3f);
    EXPECT_NEAR(y, 150.0f, 1e-3f);
}

TEST(MapProjectionTest, TurnsTheFacingOntoTheMapAsAUnitDirection) {
    const MapProjection projection = MapProjection::fit(exactSpots());
    float x = 0.0f, y = 0.0f;
    // Looking along -z, the start's facing, is up the map.
    projection.directionToMap(0.0f, -1.0f, x, y);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_NEAR(y, -1.0f, 1e-5f);
    // The input has length 3, yet the result must have length 1.
    projection.directionToMap(3.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 1.0f, 1e-5f);
    EXPECT_NEAR(y, 0.0f, 1e-5f);
}

TEST(MapProjectionTest, TooFewOrCollinearSpotsGiveNoProjection) {
    zelvanor::ViewpointTable line;
    // All four spots lie on one diagonal, which leaves the scale across it undetermined.
    for (int i = 0; i < 4; ++i) line[{10 * i, 10 * i}] = {Vec3(i * 5.0f, 0.0f, i * 5.0f)};
    EXPECT_FALSE(MapProjection::fit(line).isValid());
    EXPECT_FALSE(MapProjection::fit({}).isValid());
}

TEST(MapProjectionTest, TheEditionsSpotsFitTheirMaps) {
    for (auto edition : {zelvanor::Edition::XIV, zelvanor::Edition::XXILite}) {
        const auto spots = zelvanor::viewpointTableOf(edition);
        const MapProjection projection = MapProjection::fit(spots);
        ASSERT_TRUE(projection.isValid());
        for (const auto& [key, spot] : spots) {
            float x = 0.0f, y = 0.0f;
            projection.toMap(spot.position.x, spot.position.z, x, y);
            // Within a spot's reach of its key: the map is not drawn to an exact scale.
            EXPECT_LT(std::hypot(x - (key.first + 10), y - key.second), 40.0f)
                << key.first << "," << key.second;
        }
    }
}

TEST(MarkerArrowTest, TipLeadsAlongTheFacingAndTheBackSpreadsAcross) {
    const std::vector<float> arrow = markerArrow(100.0f, 50.0f, 0.0f, -1.0f, 30.0f);
    // Three corners as x, y pairs: the tip first, then the two back corners.
    ASSERT_EQ(arrow.size(), 6u);
    EXPECT_FLOAT_EQ(arrow[0], 100.0f);
    // With size 30 the tip is 20 ahead of the position (50 - 20) and the back 10 behind it (50 +
    // 10), so the arrow is as long as it is wide.
    EXPECT_FLOAT_EQ(arrow[1], 30.0f);
    EXPECT_FLOAT_EQ(arrow[3], 60.0f);
    EXPECT_FLOAT_EQ(arrow[5], 60.0f);
    EXPECT_FLOAT_EQ(std::fabs(arrow[2] - arrow[4]), 30.0f);
}

}  // namespace
}  // namespace orvant
