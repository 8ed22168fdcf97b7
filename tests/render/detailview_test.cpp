/*
 * Checks how a view turns distance into pixels and uses that to pick a detail level. The expected
 * values come from the projection formula, computed apart from the class. The choice tests build
 * levels with known errors and compare the returned pointer with the data of the expected level,
 * null standing for the full triangles.
 */
#include "render/detailview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/detaillevels.h"
#include "render/vertexdatafactory.h"

namespace {

using zelvanor::math::Vec3;
using zelvanor::render::DetailLevels;
using zelvanor::render::DetailView;
using zelvanor::render::VertexData;

// At 60° and 768 pixels a unit at distance d covers 768 / (2 d tan 30°) = 665.1 / d pixels.
const float kPixelsAtOne = 768.0f / (2.0f * std::tan(30.0f * 3.14159265f / 180.0f));

TEST(DetailViewTest, PixelsPerUnitFollowTheDistanceToTheNearestPointOfTheBox) {
    const DetailView view(Vec3(0, 0, 0), 60.0f, 768.0f);
    // The nearest points are (10, 0, 0) at distance 10 and, below, (3, 4, 0) at distance 5. An eye
    // inside the box is at distance 0, hence infinity.
    EXPECT_NEAR(kPixelsAtOne / 10.0f, view.pixelsPerUnit(Vec3(10, -1, -1), Vec3(12, 1, 1)), 1e-3f);
    EXPECT_NEAR(kPixelsAtOne / 5.0f, view.pixelsPerUnit(Vec3(3, 4, -1), Vec3(9, 9, 1)), 1e-3f);
    EXPECT_EQ(std::numeric_limits<float>::infinity(),
              view.pixelsPerUnit(Vec3(-1, -1, -1), Vec3(1, 1, 1)));
}

// Levels of errors 0, 0.01, 0.1, 1: seen from distance d the coarsest whose error covers at most a
// pixel is chosen; a placement that scales the object up counts its errors larger.
struct Choice {
    const char* name;
    float distance;
    float scale;
    int level;  // -1 for the full triangles
};

class DetailViewChoiceTest : public testing::TestWithParam<Choice> {};

TEST_P(DetailViewChoiceTest, ChoosesTheCoarsestLevelWithinOnePixel) {
    const Choice& c = GetParam();
    const float errors[] = {0.0f, 0.01f, 0.1f, 1.0f};
    std::vector<DetailLevels::Level> made;
    // Each level gets vertex data of its own, so the pointer alone tells which level was chosen.
    for (float error : errors) made.push_back({zelvanor::render::createVertexData(), error});
    const DetailLevels levels(std::move(made));
    const auto& list = levels.getLevels();
    const DetailView view(Vec3(0, 0, 0), 60.0f, 768.0f);
    // The box starts at the given distance and touches the x axis, so its nearest point is exactly
    // that far away. At -0.5 it reaches from -0.5 to 0.5 and holds the eye.
    const VertexData* chosen =
        view.choose(levels, Vec3(c.distance, 0, 0), Vec3(c.distance + 1, 1, 1), c.scale);
    EXPECT_EQ(c.level < 0 ? nullptr : list[c.level].indices.get(), chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, DetailViewChoiceTest,
    testing::Values(Choice{"InsideTheBox", -0.5f, 1.0f, -1}, Choice{"Near", 1.0f, 1.0f, 0},
                    Choice{"CentimetreUnderOnePixel", kPixelsAtOne * 0.0101f, 1.0f, 1},
                    Choice{"JustNearerThanThat", kPixelsAtOne * 0.0099f, 1.0f, 0},
                    Choice{"DecimetreUnderOnePixel", kPixelsAtOne * 0.101f, 1.0f, 2},
                    Choice{"ScaledTwiceAsLarge", kPixelsAtOne * 0.101f, 2.0f, 1},
                    Choice{"FarAway", kPixelsAtOne * 5.0f, 1.0f, 3}),
    [](const testing::TestParamInfo<Choice>& info) { return info.param.name; });

TEST(DetailViewTest, AViewWithoutAngleChoosesTheFullTriangles) {
    std::vector<DetailLevels::Level> made;
    made.push_back({zelvanor::render::createVertexData(), 0.0f});
    const DetailLevels levels(std::move(made));
    // The only level has error 0, which would pass at any finite size, so null shows that the
    // missing angle decides. Both a default view and one with angle 0 are tried.
    EXPECT_EQ(nullptr, DetailView().choose(levels, Vec3(100, 0, 0), Vec3(101, 1, 1), 1.0f));
    EXPECT_EQ(nullptr, DetailView(Vec3(0, 0, 0), 0.0f, 768.0f)
                           .choose(levels, Vec3(100, 0, 0), Vec3(101, 1, 1), 1.0f));
}

}  // namespace
