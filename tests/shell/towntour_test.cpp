/*
 * Runs the real viewer through a whole tour of a generated town and judges the report it writes.
 * For each edition the town is generated or reused, the viewer is started with --tour-check, and
 * its report is parsed line by line into a TourReport. The checks then compare where the eye came
 * to rest with each spot's target, and the water levels before and after the flood.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "viewersession.h"

namespace orvanttest {
namespace {

namespace fs = std::filesystem;

// Every map spot plus a settle of up to 25 seconds each, the flood and the dive.
constexpr double kTourTime = 900.0;
// In town units, used for the height and separately for the horizontal distance.
constexpr float kHeightTolerance = 2.0f;

struct Edition {
    const char* name;
    const char* executable;
    const char* dataFolder;
    // How many viewpoint lines the report must hold; a skipped spot fails the test even if all the
    // others are right.
    std::size_t spots;
};

const Edition kEditions[] = {
    {"xiv", ORVANT_VIEWER_XIV, "secxiv", 13},
    {"xxi", ORVANT_VIEWER_XXI, "secxxilite", 8},
};

// A small town per edition, made once in the test's working folder and kept while the generator
// is unchanged.
std::string townFor(const Edition& edition) {
    // The path is made absolute because the viewer is given it as an argument and need not share
    // the test's working folder.
    fs::path root = fs::absolute("tour-town-" + std::string(edition.name));
    fs::path made = root / ".made";
    // The marker's write time dates the town: a generator built after it makes the town stale. The
    // existence test comes first because last_write_time throws on a missing file.
    if (!fs::exists(made) || fs::last_write_time(made) < fs::last_write_time(ORVANT_TOWNGEN)) {
        // Clears the old town completely, so files that a newer generator no longer makes cannot
        // linger.
        fs::remove_all(root);
        std::string command = std::string(ORVANT_TOWNGEN) + " --out '" + root.string() +
                              "' --edition " + edition.name + " --size small > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ofstream(made) << "made\n";
    }
    return root.string();
}

struct Spot {
    int x, y;
    float target[3];
    float eye[3];
};

struct TourReport {
    std::vector<Spot> spots;
    // NAN makes every later comparison false, so a report without its flood or underwater line
    // fails the checks instead of passing on zeros.
    float waterBefore = NAN, waterAfter = NAN;
    float diveEye = NAN, diveWater = NAN;
    bool done = false;
};

TourReport readReport(const std::string& path) {
    TourReport report;
    std::ifstream in(path);
    std::string line;
    // The first word of a line decides how the rest is read. Lines of another kind are skipped,
    // and their order does not matter.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "viewpoint") {
            Spot s{};
            words >> s.x >> s.y >> s.target[0] >> s.target[1] >> s.target[2] >> s.eye[0] >>
                s.eye[1] >> s.eye[2];
            report.spots.push_back(s);
        } else if (kind == "flood") {
            words >> report.waterBefore >> report.waterAfter;
        } else if (kind == "underwater") {
            words >> report.diveEye >> report.diveWater;
        } else if (kind == "done") {
            report.done = true;
        }
    }
    return report;
}

class TownTourTest : public ::testing::TestWithParam<Edition> {};

// One run of the real viewer on the generated town: each map spot is clicked with the map open,
// the walker falls and comes to rest, then the first flood marker is clicked and the eye dives.
TEST_P(TownTourTest, WalkerStandsAtEveryMapSpotTheFloodRaisesTheWaterAndTheEyeCanDive) {
    const Edition& edition = GetParam();
    std::string root = townFor(edition);
    std::string reportFile = root + "/tour.txt";
    // The town folder is kept between runs, so an old report could otherwise be read as the result
    // of this one.
    fs::remove(reportFile);
    ViewerSession run(edition.executable, root + "/bin", {"--tour-check", reportFile});
    ASSERT_TRUE(run.waitForExit(kTourTime)) << run.output();
    EXPECT_EQ(run.exitStatus(), 0) << run.output();
    TourReport report = readReport(reportFile);
    // The last guard against a tour cut short, before the single values are looked at.
    ASSERT_TRUE(report.done) << run.output();

    ASSERT_EQ(report.spots.size(), edition.spots);
    for (const Spot& s : report.spots) {
        // Positive when the eye rests above the target height, negative when it sank below.
        float error = s.eye[1] - s.target[1];
        std::printf("[ spot %s %d,%d ] height %.3f settled %.3f error %+.3f\n", edition.name, s.x,
                    s.y, s.target[1], s.eye[1], error);
        EXPECT_LE(std::fabs(error), kHeightTolerance)
            << "map spot (" << s.x << ", " << s.y << ") at height " << s.target[1]
            << ": the eye settled at " << s.eye[0] << ' ' << s.eye[1] << ' ' << s.eye[2];
        // Distance over the ground only, x and z; the height was checked above.
        EXPECT_LE(std::hypot(s.eye[0] - s.target[0], s.eye[2] - s.target[2]), kHeightTolerance)
            << "map spot (" << s.x << ", " << s.y << ") drifted away";
    }

    EXPECT_NEAR(report.waterBefore, 4.228f, 0.01f);
    // The level must rise by more than one unit, so a tiny change does not count as a flood.
    EXPECT_GT(report.waterAfter, report.waterBefore + 1.0f) << "the first marker left the water";
    EXPECT_LT(report.diveEye, report.diveWater) << "the eye did not get below the surface";
}

INSTANTIATE_TEST_SUITE_P(Editions, TownTourTest, ::testing::ValuesIn(kEditions),
                         orvant::test::CaseName());

}  // namespace
}  // namespace orvanttest
