/*
 * Checks how the shared render manager refuses an unknown algorithm name and which overlay numbers
 * flip which flag. The manager outlives each test, so both tests compare with the state they found
 * at the start and not with fixed values.
 */
#include "render/rendermanager.h"

#include <IL/il.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <vector>

#include "render/irenderalgorithm.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/render_fixtures.h"
#include "scene/octreescene.h"
#include "support/log_capture.h"
#include "support/test_images.h"

namespace {

using orvant::test::LogCapture;
using rendertest::CameraRig;
using rendertest::colourNear;
using rendertest::glowing;
using rendertest::makeObject;
using rendertest::makeRect;
using rendertest::Vec3;
using rendertest::Vec4;
using zelvanor::geometry::Mesh;
using zelvanor::render::Edition;
using zelvanor::render::RenderManager;
using zelvanor::scene::ISceneObject;
using zelvanor::scene::OctreeScene;
using zelvanor::scene::SceneObject;

RenderManager& manager() {
    return *RenderManager::instance();
}

class RenderManagerTest : public ::testing::Test {};

TEST_F(RenderManagerTest, UnknownAlgorithmIsReportedAndNothingIsAdded) {
    // The capture has to exist before addAlgorithm runs, or the message would be missed.
    LogCapture log;
    const std::size_t before = manager().getAlgorithms().size();
    EXPECT_FALSE(manager().addAlgorithm("Deferred"));
    EXPECT_EQ(before, manager().getAlgorithms().size());
    EXPECT_NE(std::string::npos, log.text().find("Deferred"));
    EXPECT_NE(std::string::npos, log.text().find("ERROR"));
}

TEST_F(RenderManagerTest, OverlayTogglesOnlyForHelpAndMenu) {
    const bool help = manager().isHelpUnfolded();
    const bool menu = manager().isMenuUnfolded();
    struct Case {
        int which;
        bool helpFlips, menuFlips;
    } cases[] = {{1, true, false}, {2, false, true}, {3, false, false}, {0, false, false}};
    // 1 flips the help alone and 2 the menu alone; 3 and 0 must leave both flags as they were.
    for (const Case& c : cases) {
        manager().toggleOverlay(c.which);
        // Between bools, != flips the starting value when the case says so: true != true expects
        // false, true != false expects true.
        EXPECT_EQ(help != c.helpFlips, manager().isHelpUnfolded()) << c.which;
        EXPECT_EQ(menu != c.menuFlips, manager().isMenuUnfolded()) << c.which;
        // A second toggle puts the flag back, so the next case compares with the same start and
        // the manager is left as it was found.
        if (c.helpFlips || c.menuFlips) manager().toggleOverlay(c.which);
    }
}

}  // namespace
