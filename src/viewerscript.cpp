/*
 * Queues small tasks and runs the front one once after each drawn frame until it reports that it
 * is finished. The add methods only queue lambdas, so canvas, engine and camera are first used
 * when a task runs, through the pointers afterFrame has just stored. Tasks send synthetic keys and
 * clicks or set the camera directly, and those that span frames keep their counters in shared
 * state. The tour writes its measurements to the report stream, which stays null for a plain start
 * view.
 */
#include "viewerscript.h"

#include <wx/event.h>
#include <wx/window.h>

#include <cmath>
#include <iterator>

#include "edition.h"
#include "engine/engine.h"
#include "geometry/iboundingvolume.h"
#include "math/itransform.h"
#include "render/opengl/lispsmalgorithm.h"
#include "render/overlayplacement.h"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"

namespace orvant {

namespace {

using zelvanor::math::Vec3;

// Map keys count x from the menu panel's left edge, which sits this far into the window.
constexpr int kMapLeft = 10;
const char* const kWaterPlane = "pPlane1";
const char* const kRiverAnimation = "RiverAnimation";
// The eye has come to rest once it moved less than this for kStillFrames frames in a row.
constexpr float kStillStep = 0.002f;
constexpr int kStillFrames = 60;
// Both limits count drawn frames, not time; they keep a walker that never rests or a flood that
// never ends from blocking the queue.
constexpr int kMostSettleFrames = 1500;
constexpr int kMostFloodFrames = 3000;

Vec3 centreOf(zelvanor::scene::ISceneObject* object) {
    return *object->getBoundingVolume()->getCenter();
}

Vec3 difference(const Vec3& a, const Vec3& b) {
    return Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

}  // namespace

void ViewerScript::afterFrame(wxWindow* window, zelvanor::Engine* running,
                              zelvanor::scene::Camera* main) {
    canvas = window;
    engine = running;
    camera = main;
    if (tasks.empty() || !engine || !camera) return;
    // At most one task runs per frame, so even one that finishes on its first call uses up a
    // frame. It is dropped only after it has returned, as its captures live in the queue.
    if (tasks.front()()) tasks.pop_front();
}

void ViewerScript::sendKey(int keyCode) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    event.SetEventObject(canvas);
    // The handlers run inside this call, so their effects are in place when sendKey returns.
    canvas->ProcessWindowEvent(event);
}

void ViewerScript::sendClick(int x, int y) {
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.SetEventObject(canvas);
        canvas->ProcessWindowEvent(event);
    }
}

// Height of the water surface: the plane's own height plus a fixed offset, or 0 when the scene has
// no such plane.
float ViewerScript::waterLevel() {
    zelvanor::scene::ISceneObject* plane = engine->getScene()->getObject(kWaterPlane);
    if (!plane) return 0.0f;
    return plane->getTransform()->getTranslation().y +
           zelvanor::render::LiSPSMAlgorithm::kWaterHeight;
}

void ViewerScript::addWait(int frames) {
    // The count is shared because a std::function may be copied. With 3 the task finishes on its
    // third call; with 0 or less, on its first.
    auto left = std::make_shared<int>(frames);
    add([left] { return --*left <= 0; });
}

// The index is a position in the viewpoint table's order. It is checked when the task runs, and
// one out of range sends nothing.
void ViewerScript::addJump(int index) {
    add([this, index] {
        const zelvanor::ViewpointTable& table = engine->getViewpoints();
        if (index < 0 || index >= static_cast<int>(table.size())) return true;
        auto spot = std::next(table.begin(), index)->first;
        sendKey(WXK_F2);
        const wxSize size = canvas->GetClientSize();
        const auto placement =
            zelvanor::render::overlayPlacement(size.GetWidth(), size.GetHeight());
        // The table's key is in overlay units, so the panel offset is added before scaling to
        // window pixels: a spot at x 100 is clicked at windowX(110).
        sendClick(static_cast<int>(std::lround(placement.windowX(spot.first + kMapLeft))),
                  static_cast<int>(std::lround(placement.windowY(spot.second))));
        return true;
    });
}

// Waits until the eye's height is steady, then hands its position to done, which may be null.
// Reaching the frame limit ends the wait in the same way.
void ViewerScript::addSettle(std::function<void(const Vec3& eye)> done) {
    struct State {
        int frames = 0;
        int still = 0;
        float lastY = 0.0f;
    };
    auto state = std::make_shared<State>();
    add([this, state, done] {
        const Vec3& eye = camera->getPosition();
        // The first frame has no earlier height to compare with and never counts as still, so the
        // shortest settle takes 61 frames. One larger step starts the count again.
        bool still = state->frames++ > 0 && std::fabs(eye.y - state->lastY) < kStillStep;
        state->still = still ? state->still + 1 : 0;
        state->lastY = eye.y;
        if (state->still < kStillFrames && state->frames < kMostSettleFrames) return false;
        if (done) done(eye);
        return true;
    });
}

// Leaves the walk and puts the eye a few steps from the marker, looking at its centre, so that a
// click in the middle of the window lands on it.
bool ViewerScript::placeFacingMarker(const char* name) {
    zelvanor::scene::IScene* scene = engine->getScene();
    zelvanor::scene::ISceneObject* marker = scene->getObject(name);
    zelvanor::scene::ISceneObject* other = scene->getObject("cheia2");
    if (!marker || !other) return false;
    Vec3 target = centreOf(marker);
    Vec3 along = difference(target, centreOf(other));
    along.y = 0.0f;
    along = along.normalized();
    // The side vector is level and at right angles to the line between the markers. With the
    // marker at the origin and the other at x -10, along is (1, 0, 0), side is (0, 0, -1) and the
    // eye stands at (6, 1, -4).
    Vec3 side(along.z, 0.0f, -along.x);
    Vec3 eye(target.x + along.x * 6.0f + side.x * 4.0f, target.y + 1.0f,
             target.z + along.z * 6.0f + side.z * 4.0f);
    camera->walking = false;
    camera->setCamera(eye, difference(target, eye), Vec3(0.0f, 1.0f, 0.0f));
    return true;
}

// Queues a click on the first marker and reports the water level before and after the flood. The
// first level stays 0 if the marker could not be faced.
void ViewerScript::addFloodCheck() {
    auto before = std::make_shared<float>(0.0f);
    add([this, before] {
        if (placeFacingMarker("cheia1")) *before = waterLevel();
        return true;
    });
    addWait(3);
    add([this] {
        sendClick(canvas->GetClientSize().GetWidth() / 2, canvas->GetClientSize().GetHeight() / 2);
        return true;
    });
    auto frames = std::make_shared<int>(0);
    add([this, before, frames] {
        // This first runs a frame after the click, so the animation has to exist by then: finding
        // none is taken as the end of the flood.
        bool moving = engine->getAnimation(kRiverAnimation) != nullptr;
        if (moving && ++*frames < kMostFloodFrames) return false;
        if (report) *report << "flood " << *before << ' ' << waterLevel() << std::endl;
        return true;
    });
}

// Raises the water at once to the marker's level and puts the eye in the drowned street between
// the two markers, a little below the surface, looking along the river.
void ViewerScript::addUnderWater(int marker) {
    add([this, marker] {
        zelvanor::scene::IScene* scene = engine->getScene();
        zelvanor::scene::ISceneObject* first = scene->getObject("cheia1");
        zelvanor::scene::ISceneObject* second = scene->getObject("cheia2");
        zelvanor::scene::ISceneObject* plane = scene->getObject(kWaterPlane);
        if (!first || !second || !plane) return true;
        Vec3 a = centreOf(first);
        Vec3 b = centreOf(second);
        // Marker 0 leaves the water where it is, 1 takes the first marker's level and a higher
        // number the second's.
        if (marker > 0) {
            float level = (marker == 1 ? a : b).y;
            Vec3 moved = plane->getTransform()->getTranslation();
            // Moving by the difference keeps the offset between the plane and its surface: for a
            // level of 5 and a surface at 3, the plane rises by 2.
            moved.y += level - waterLevel();
            plane->getTransform()->setTranslation(moved);
        }
        Vec3 along = difference(a, b);
        along.y = 0.0f;
        Vec3 eye((a.x + b.x) * 0.5f, waterLevel() - 0.8f, (a.z + b.z) * 0.5f);
        Vec3 look = along.normalized();
        // Set after normalizing, this tilts the view about 8.5 degrees upwards, towards the
        // surface.
        look.y = 0.15f;
        camera->walking = false;
        camera->setCamera(eye, look, Vec3(0.0f, 1.0f, 0.0f));
        return true;
    });
    addWait(2);
    add([this] {
        if (report) {
            *report << "underwater " << camera->getPosition().y << ' ' << waterLevel() << std::endl;
        }
        return true;
    });
}

void ViewerScript::addTour(const std::string& reportFile) {
    report = std::make_shared<std::ofstream>(reportFile);
    addWait(10);
    // The engine may not be there yet while the tour is queued, so the table comes from the
    // edition. The jumps look up the engine's table by index, so both must have the same order.
    const zelvanor::ViewpointTable table = zelvanor::viewpointTableOf(kEdition.edition);
    int index = 0;
    for (const auto& [spot, viewpoint] : table) {
        addJump(index++);
        addWait(3);
        // The spot and target are copied, since the local table is gone by the time the task runs.
        addSettle([this, spot = spot, target = viewpoint.position](const Vec3& eye) {
            *report << "viewpoint " << spot.first << ' ' << spot.second << ' ' << target.x << ' '
                    << target.y << ' ' << target.z << ' ' << eye.x << ' ' << eye.y << ' ' << eye.z
                    << std::endl;
        });
    }
    addFloodCheck();
    addUnderWater(0);
    add([this] {
        *report << "done" << std::endl;
        // Closing comes last, after the report's final line; true means that a close handler
        // cannot veto it.
        canvas->GetParent()->Close(true);
        return true;
    });
}

std::unique_ptr<ViewerScript> ViewerScript::forOptions(const Options& options) {
    if (options.tourCheck.empty() && options.viewpoint == 0 && !options.underWater &&
        !options.stereo) {
        return nullptr;
    }
    auto script = std::make_unique<ViewerScript>();
    // A tour takes precedence: the other start options are then ignored.
    if (!options.tourCheck.empty()) {
        script->addTour(options.tourCheck);
        return script;
    }
    script->addWait(2);
    if (options.viewpoint > 0) {
        // The option counts viewpoints from 1, with 0 for none, so viewpoint 3 is index 2.
        script->addJump(options.viewpoint - 1);
        script->addWait(3);
        script->addSettle(nullptr);
    }
    // Queued after the jump and settle, so that this camera placement is the one that remains.
    if (options.underWater) script->addUnderWater(2);
    // The raw pointer stays valid because the script it points to owns the task.
    if (options.stereo)
        script->add([s = script.get()] {
            s->sendKey('Y');
            return true;
        });
    return script;
}

}  // namespace orvant
