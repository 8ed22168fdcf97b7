/*
 * Checks the town plan before it becomes triangles, along with the map overlay, the help text and
 * the command line. The plan's tests run for both editions and compare spots, river, bridges,
 * flood levels and houses through the layout's own queries, such as ground and riverDistance. Most
 * of them read one shared town per edition, while the seed test makes its own. The help and option
 * tests need no town.
 */
#include "layout.h"

#include <gtest/gtest.h>

#include "font.h"
#include "options.h"
#include "overlay.h"
#include "support/case_name.h"

namespace towngen {
namespace {

struct EditionCase {
    const char* name;
    TownEdition edition;
};

class LayoutTest : public ::testing::TestWithParam<EditionCase> {
protected:
    // Both towns are built at the first call, whichever edition is asked for, and kept until the
    // process ends. Tests share them by const reference, so none can change what another sees.
    static const TownLayout& town(TownEdition e) {
        static const TownLayout xiv = makeLayout(TownEdition::XIV, TownSize::Small, 7);
        static const TownLayout xxi = makeLayout(TownEdition::XXI, TownSize::Small, 7);
        return e == TownEdition::XIV ? xiv : xxi;
    }
};

TEST_P(LayoutTest, GroundLiesABitBelowEveryMapSpot) {
    const TownLayout& t = town(GetParam().edition);
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(t.spots.empty());
    for (const MapSpot& s : t.spots) {
        // The spot's height above the ground beneath it: a spot at y = 5 needs ground between 2.6
        // and 3.6.
        float below = s.position.y - t.ground(s.position.x, s.position.z);
        EXPECT_GE(below, 1.4f) << s.keyX << "," << s.keyY;
        EXPECT_LE(below, 2.4f) << s.keyX << "," << s.keyY;
        EXPECT_EQ(t.surfaceAt({s.position.x, s.position.z}), Surface::Street);
    }
}

TEST_P(LayoutTest, StartPositionIsJustAboveTheGround) {
    const TownLayout& t = town(GetParam().edition);
    float below = t.start.y - t.ground(t.start.x, t.start.z);
    EXPECT_GT(below, 0.5f);
    EXPECT_LT(below, 1.2f);
}

TEST_P(LayoutTest, RiverKeepsClearOfSpotsAndIsBridged) {
    const TownLayout& t = town(GetParam().edition);
    // Spots and the start must be at least blendOuter from the river, so a change to that distance
    // or to the river's course can break this test without a spot being moved.
    for (const MapSpot& s : t.spots)
        EXPECT_GE(t.riverDistance({s.position.x, s.position.z}), t.blendOuter);
    EXPECT_GE(t.riverDistance({t.start.x, t.start.z}), t.blendOuter);
    ASSERT_FALSE(t.bridges.empty());
    const Bridge& b = t.bridges.front();
    // A bridge must end on the other side of the river from where it starts. Just the first bridge
    // is examined, and its deck is measured halfway along.
    EXPECT_NE(t.riverSide(b.from), t.riverSide(b.to));
    EXPECT_GT(b.deckHeightAt(0.5f), kWaterLevel + 1);
}

TEST_P(LayoutTest, FloodLevelsDrownTheQuaysButNoSpot) {
    const TownLayout& t = town(GetParam().edition);
    EXPECT_GT(t.floodLevel1, kWaterLevel);
    EXPECT_GT(t.floodLevel2, t.floodLevel1);
    // Ground at both markers goes under at the first flood level. At marker1 it must also be above
    // the normal water level, so it is dry before the flood and wet after it.
    EXPECT_LT(t.ground(t.marker1.x, t.marker1.z), t.floodLevel1);
    EXPECT_LT(t.ground(t.marker2.x, t.marker2.z), t.floodLevel1);
    EXPECT_GT(t.ground(t.marker1.x, t.marker1.z), kWaterLevel);
    // As the second level is the higher one, ground above it stays dry at both.
    for (const MapSpot& s : t.spots) EXPECT_GT(t.ground(s.position.x, s.position.z), t.floodLevel2);
}

TEST_P(LayoutTest, HousesStandOffStreetsAndSpots) {
    const TownLayout& t = town(GetParam().edition);
    ASSERT_FALSE(t.houses.empty());
    for (const House& h : t.houses) {
        // Distances to streets and spots are taken from the house's centre, not from its walls.
        EXPECT_GT(t.streetDistance(h.centre), t.streetHalfWidth);
        for (const MapSpot& s : t.spots)
            EXPECT_GT((h.centre - P2(s.position.x, s.position.z)).length(), t.squareRadius);
        EXPECT_GT(h.top, h.base + 3);
    }
}

TEST_P(LayoutTest, MapShowsEverySpotAtItsKey) {
    const TownLayout& t = town(GetParam().edition);
    for (const MapSpot& s : t.spots) {
        // The map must turn a spot's key back into the spot's world position. The two are computed
        // by different code, so a change to the map's scale or origin must keep them in step.
        P2 w = mapToWorld(t, static_cast<float>(s.keyX), static_cast<float>(s.keyY));
        EXPECT_NEAR(w.x, s.position.x, 0.01f);
        EXPECT_NEAR(w.z, s.position.z, 0.01f);
    }
}

TEST_P(LayoutTest, SameSeedSameTownOtherSeedOtherHouses) {
    TownLayout a = makeLayout(GetParam().edition, TownSize::Small, 3);
    TownLayout b = makeLayout(GetParam().edition, TownSize::Small, 3);
    TownLayout c = makeLayout(GetParam().edition, TownSize::Small, 4);
    ASSERT_EQ(a.houses.size(), b.houses.size());
    EXPECT_EQ(a.houses[0].centre.x, b.houses[0].centre.x);
    // The comparison is exact, not within a tolerance: the same seed has to repeat the same
    // arithmetic, not just a similar town.
    EXPECT_EQ(a.ground(10, 10), b.ground(10, 10));
    // The first house is compared only when the counts are equal, so c.houses[0] exists whenever
    // a.houses[0] does.
    bool differs = a.houses.size() != c.houses.size() || a.houses[0].length != c.houses[0].length;
    EXPECT_TRUE(differs);
}

INSTANTIATE_TEST_SUITE_P(Editions, LayoutTest,
                         ::testing::Values(EditionCase{"Xiv", TownEdition::XIV},
                                           EditionCase{"Xxi", TownEdition::XXI}),
                         orvant::test::CaseName());

TEST(TownFontTest, EveryHelpCharacterHasAGlyph) {
    for (const std::string& line : helpLines())
        for (char c : line) EXPECT_TRUE(hasGlyph(c)) << "'" << c << "' in " << line;
}

// Every line is inside the panel, above its folded strip, and the keys to move by are named.
TEST(TownHelpTest, LinesFitThePanelAndNameTheMovementKeys) {
    const std::vector<std::string>& lines = helpLines();
    // There is one step fewer than there are lines, and 14 is added below the top of the last one.
    // Ten lines, a step of 20 and a top of 30 give 30 + 180 + 14 = 224.
    const int bottom = kHelpTextTop + static_cast<int>(lines.size() - 1) * kHelpLineHeight + 14;
    EXPECT_LT(bottom, kHelpHeight - kStripHeight);
    std::string all;
    for (const std::string& line : lines) {
        EXPECT_LE(16 + textWidth(line, 2), kHelpWidth - 8) << line;
        // The line break keeps a searched name from matching across the end of one line and the
        // start of the next.
        all += line + "\n";
    }
    // The spaces are part of the match, so realigning the columns of the help text means changing
    // these strings as well.
    for (const char* named : {"SETA CIMA, W ", "SETA BAIXO, S ", "SETA ESQ./DIR. RODAR",
                              "A / D          PASSO AO LADO", "V              MODO VOO"}) {
        EXPECT_NE(all.find(named), std::string::npos) << named;
    }
}

TEST(TownOptionsTest, ParsesTheCommandLine) {
    // The fields after ok are compared just for accepted command lines; in the refused rows they
    // merely fill the struct.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        TownSize size;
        std::size_t editions;
        unsigned seed;
    };
    // The empty row fixes the defaults: default size, two editions, seed 1. Values may follow as a
    // separate argument or after an equals sign. "42" is accepted as a seed while "12x" is
    // refused, so leading digits are not enough.
    const Case cases[] = {
        {{}, true, TownSize::Default, 2, 1},
        {{"--size", "small", "--edition", "xiv", "--seed", "42"}, true, TownSize::Small, 1, 42},
        {{"--size=large", "--edition=both"}, true, TownSize::Large, 2, 1},
        {{"--edition", "xxi"}, true, TownSize::Default, 1, 1},
        {{"--size", "huge"}, false, TownSize::Default, 2, 1},
        {{"--seed", "-3"}, false, TownSize::Default, 2, 1},
        {{"--seed", "12x"}, false, TownSize::Default, 2, 1},
        {{"--out"}, false, TownSize::Default, 2, 1},
        {{"--workdir", "a/b"}, false, TownSize::Default, 2, 1},
        {{"--colour", "red"}, false, TownSize::Default, 2, 1},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so values from an earlier row cannot pass for defaults in a
        // later one.
        Options options;
        std::string error;
        bool ok = parseOptions(c.args, options, error);
        std::string label = c.args.empty() ? "(none)" : c.args[0];
        ASSERT_EQ(ok, c.ok) << label;
        // A refusal must come with a message; the options are not examined after it.
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.size, c.size) << label;
        EXPECT_EQ(options.editions.size(), c.editions) << label;
        EXPECT_EQ(options.seed, c.seed) << label;
    }
}

}  // namespace
}  // namespace towngen
