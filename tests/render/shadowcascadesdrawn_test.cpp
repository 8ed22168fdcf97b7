/*
 * Checks when a shadow cascade has to be drawn again. needsDrawing compares the matrix, the
 * casters and the scene with the record of the last drawing, and markDrawn, which is given only
 * the cascade's number, makes the state last asked about the new record. The order is therefore
 * ask, draw, mark. Each change case starts from a marked cascade, changes the walls' state and
 * asks once more.
 */
#include "render/shadowcascadesdrawn.h"

#include <gtest/gtest.h>

#include <functional>

#include "render/render_fixtures.h"
#include "scene/octreescene.h"
#include "support/case_name.h"

namespace {

using zelvanor::math::Mat4;
using zelvanor::render::ShadowCascadesDrawn;
using zelvanor::scene::IScene;
using zelvanor::scene::OctreeScene;

// Two walls in a scene and the record of a cascade drawn with both.
struct DrawnWalls {
    DrawnWalls() {
        const int stone = scene.addMaterial(rendertest::glowing("stone", {1, 1, 1, 1}));
        for (float z : {0.0f, 5.0f}) {
            // The scene deletes the object and its wall.
            auto* object =
                rendertest::makeObject(rendertest::makeRect(0, 0, 2, 3, z, stone), "wall");
            scene.add(object);
            casters.push_back(object);
        }
        matrix.set(3, 0, 0.25f);
    }

    bool needsDrawing(int cascade = 0) {
        // The members are passed afresh on each call, so a change made to them in between is seen
        // by the next question.
        return drawn.needsDrawing(cascade, matrix, casters, scene);
    }

    OctreeScene scene;
    // Points to objects the scene owns; popping one drops it from the casters without deleting it.
    IScene::ObjectList casters;
    Mat4 matrix;
    ShadowCascadesDrawn drawn;
};

struct ChangeCase {
    const char* name;
    // Runs after cascade 0 has been marked as drawn, and takes the walls by reference so that its
    // change is still there for the second question.
    std::function<void(DrawnWalls&)> change;
    bool redraw;
};

class ShadowCascadesDrawnTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ShadowCascadesDrawnTest, RedrawsOnlyWhenWhatItHoldsChanged) {
    DrawnWalls walls;
    // With nothing drawn yet the answer must be yes. The call is also needed for its effect, since
    // it supplies what markDrawn records next.
    ASSERT_TRUE(walls.needsDrawing());
    walls.drawn.markDrawn(0);
    GetParam().change(walls);
    EXPECT_EQ(walls.needsDrawing(), GetParam().redraw);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShadowCascadesDrawnTest,
    ::testing::Values(
        ChangeCase{"NothingChanged", [](DrawnWalls&) {}, false},
        ChangeCase{"AnotherCascadeDrawn",
                   [](DrawnWalls& w) {
                       // Cascade 1 is asked about first so that its mark has a state to record;
                       // cascade 0 must keep its own record through both calls.
                       w.needsDrawing(1);
                       w.drawn.markDrawn(1);
                   },
                   false},
        ChangeCase{"MatrixMoved", [](DrawnWalls& w) { w.matrix.set(3, 0, 0.5f); }, true},
        ChangeCase{"CasterMoved",
                   [](DrawnWalls& w) { w.casters[1]->getTransform()->setTranslation(0, 0.1f, 0); },
                   true},
        ChangeCase{"CasterGone", [](DrawnWalls& w) { w.casters.pop_back(); }, true},
        ChangeCase{"MaterialsTurnedOff", [](DrawnWalls& w) { w.scene.setMaterialsEnabled(false); },
                   true},
        ChangeCase{"ContentsLost", [](DrawnWalls& w) { w.drawn.forget(); }, true}),
    orvant::test::CaseName());

// A redraw that was asked about but not made leaves the record of the old contents.
TEST(ShadowCascadesDrawnRecordTest, AnUndrawnChangeIsAskedAboutAgain) {
    DrawnWalls walls;
    walls.needsDrawing();
    walls.drawn.markDrawn(0);
    walls.matrix.set(3, 1, 1.0f);
    ASSERT_TRUE(walls.needsDrawing());
    EXPECT_TRUE(walls.needsDrawing());
    // Only this mark takes the moved matrix into the record, after which the same state needs no
    // redraw.
    walls.drawn.markDrawn(0);
    EXPECT_FALSE(walls.needsDrawing());
}

}  // namespace
