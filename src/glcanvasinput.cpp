#include <wx/msgdlg.h>

#include <vector>

#include "animation/linearanimation.h"
#include "engine/engine.h"
#include "frmmainframe.h"
#include "geometry/iboundingvolume.h"
#include "glcanvas.h"
#include "math/itransform.h"
#include "render/overlayplacement.h"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "scene/isceneobject.h"
#include "world/iworld.h"

namespace {

const char* const kCharacter = "MainCamera";
const char* const kWaterBody = "water";
const char* const kWaterPlane = "pPlane1";
const char* const kRiverAnimation = "RiverAnimation";
constexpr float kReleaseBrake = 100.0f;
const zelvanor::math::Vec3 kJumpImpulse(0.0f, 600.0f, 0.0f);

// Which flood level the water plane was last sent to: 0 normal, 1 or 2 a marker's level.
int floodLevel = 0;

zelvanor::math::Vec3 boxCentre(zelvanor::scene::ISceneObject* object) {
    return *object->getBoundingVolume()->getCenter();
}

// The centre of the water plane's box placed by the plane's own matrix.
zelvanor::math::Vec3 waterPoint(zelvanor::scene::ISceneObject* plane) {
    zelvanor::math::Vec3 point = boxCentre(plane);
    plane->getTransform()->getMatrix()->transformPoint(point);
    return point;
}

}  // namespace

void GlCanvas::onKeyDown(wxKeyEvent& event) {
    if (!camera || !engine) return;
    // The first key after start-up problems only puts their panel away.
    if (problemsPanel.isShown()) {
        problemsPanel.hide();
        return;
    }
    int keyCode = event.GetKeyCode();
    if (keys.press(keyCode)) {
        if (camera->walking) {
            driveWalker();
        } else {
            flyKey(event);
        }
    } else if (keyCode == 'V') {
        switchMode();
    } else if (keyCode == WXK_SPACE) {
        if (camera->walking) jump();
    } else if (keyCode == 'Y') {
        toggleStereo();
    } else if (keyCode == WXK_F1) {
        engine->toggleOverlay(1);
    } else if (keyCode == WXK_F2) {
        menuExpanded = !menuExpanded;
        engine->toggleOverlay(2);
    } else if (keyCode == WXK_ESCAPE) {
        confirmQuit();
    } else if (keyCode == WXK_F3) {
        toggleStatistics();
    } else if (keyCode == WXK_F4) {
        toggleShadows();
    } else if (keyCode == WXK_F11) {
        toggleFullScreen();
    } else if (keyCode == WXK_F12) {
        screenshotRequested = true;
    }
}

// While a walking key is held the walker is driven along the view as it is now; once none is
// held it brakes to a stop.
void GlCanvas::driveWalker() {
    zelvanor::world::IWorld* world = engine->getWorld();
    if (!keys.isMoving()) {
        world->setControls(kCharacter, 0.0f, kReleaseBrake, 0.0f);
        return;
    }
    orvant::WalkDrive drive = orvant::walkDrive(keys.forward(), keys.sideways(), look.yaw);
    world->setControls(kCharacter, drive.force, 0.0f, drive.heading);
}

// Each press (and each key repeat) moves the flying camera one step along the view or across it.
void GlCanvas::flyKey(const wxKeyEvent& event) {
    float step = orvant::flyStep(event.ShiftDown(), event.ControlDown());
    zelvanor::math::Vec3 ahead = camera->getDirection();
    zelvanor::math::Vec3 right(-ahead.z, 0.0f, ahead.x);
    if (right.length() > 0.0f) right.normalize();
    zelvanor::math::Vec3 move = ahead.scale(step * static_cast<float>(keys.forward()));
    move.add(right.scale(step * static_cast<float>(keys.sideways())));
    camera->getPosition().add(move);
}

// Left and Right turn the view a quarter turn per second of engine time; a walker on the move
// follows the view.
void GlCanvas::followKeys() {
    const double now = engine->getTime();
    const double elapsed = keysClock < 0.0 ? 0.0 : now - keysClock;
    keysClock = now;
    if (keys.turning() != 0) {
        look.yaw -= static_cast<float>(keys.turning()) * orvant::turnAngle(elapsed);
        zelvanor::math::Vec3& direction = camera->getDirection();
        look.direction(direction.x, direction.y, direction.z);
    }
    if (camera->walking && keys.isMoving()) driveWalker();
}

// The frame owns the switch between walking and flying; the key asks it as its menu would.
void GlCanvas::switchMode() {
    wxCommandEvent command(wxEVT_MENU,
                           camera->walking ? FrmMainFrame::idFlyMode : FrmMainFrame::idWalkMode);
    command.SetEventObject(this);
    if (camera->walking) engine->getWorld()->setControls(kCharacter, 0.0f, kReleaseBrake, 0.0f);
    GetParent()->ProcessWindowEvent(command);
}

// Only from the ground: Space pressed again in the air would climb onto any roof.
void GlCanvas::jump() {
    zelvanor::world::IWorld* world = engine->getWorld();
    if (!world->isOnGround(kCharacter)) return;
    world->applyImpulse(kCharacter, kJumpImpulse);
    jumpState.start(engine->getTime());
    // Jumping is how the visitor goes into the river: the water stops carrying them.
    if (waterPlane()) {
        world->removeBody(kWaterBody);
        waterFloorOn = false;
    }
}

void GlCanvas::toggleStereo() {
    stereo = !stereo;
    if (stereo) {
        engine->stereoOn();
    } else {
        engine->stereoOff();
    }
}

void GlCanvas::confirmQuit() {
    wxMessageDialog dialog(nullptr, "Pretende realmente sair?", "Valdora virtual",
                           wxYES_NO | wxNO_DEFAULT);
    // The buttons answer in the question's language.
    dialog.SetYesNoLabels(wxString::FromUTF8("&Sim"), wxString::FromUTF8("&Não"));
    if (dialog.ShowModal() == wxID_YES) GetParent()->Close(true);
}

void GlCanvas::onKeyUp(wxKeyEvent& event) {
    if (!keys.release(event.GetKeyCode())) return;
    if (camera && engine && camera->walking) driveWalker();
}

// A key let go in another window never comes back as a release here.
void GlCanvas::onKillFocus(wxFocusEvent& event) {
    event.Skip();
    keys.releaseAll();
    if (camera && engine && camera->walking) driveWalker();
}

void GlCanvas::onLeftDown(wxMouseEvent& event) {
    anchorX = event.GetX();
    anchorY = event.GetY();
    look.anchor();
    event.Skip();
}

void GlCanvas::onMotion(wxMouseEvent& event) {
    if (!camera || !event.LeftIsDown()) return;
    look.drag(event.GetX() - anchorX, event.GetY() - anchorY, settings);
    zelvanor::math::Vec3& direction = camera->getDirection();
    look.direction(direction.x, direction.y, direction.z);
}

void GlCanvas::onLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (!engine || !engine->getScene()) return;
    if (problemsPanel.isShown()) {
        problemsPanel.hide();
        return;
    }
    zelvanor::scene::Camera* main = engine->getScene()->getCamera(kCharacter);
    if (menuExpanded) {
        // The map is drawn scaled to the window; its spots are keyed in the layout's pixels.
        const zelvanor::render::OverlayPlacement placement = overlayPlacement();
        engine->selectViewpointAt(placement.layoutX(event.GetX()), placement.layoutY(event.GetY()),
                                  main);
        // Turning and dragging go on from the spot's heading.
        if (main && engine->isJumpPending()) {
            const zelvanor::math::Vec3& facing = main->getDirection();
            look.face(facing.x, facing.y, facing.z);
        }
        menuExpanded = false;
        engine->toggleOverlay(2);
        return;
    }
    if (!engine->getAnimation(kRiverAnimation) &&
        orvant::isClick(anchorX, anchorY, event.GetX(), event.GetY())) {
        clickMarker(event.GetX(), event.GetY());
    }
}

void GlCanvas::clickMarker(int x, int y) {
    zelvanor::scene::IScene* scene = engine->getScene();
    zelvanor::scene::ISceneObject* first = scene->getObject("cheia1");
    zelvanor::scene::ISceneObject* second = scene->getObject("cheia2");
    zelvanor::scene::ISceneObject* plane = scene->getObject(kWaterPlane);
    // Without both markers and the plane there is no river to move.
    if (!first || !second || !plane) return;
    int hit = engine->pick(x, y, {first, second}, scene->getCamera(kCharacter));
    if (hit < 0) return;
    zelvanor::scene::ISceneObject* marker = hit == 0 ? first : second;
    orvant::FloodMove move =
        orvant::floodMoveFor(hit + 1, boxCentre(marker).y, waterPoint(plane).y, floodLevel);
    floodLevel = move.level;
    engine->addAnimation(kRiverAnimation, new zelvanor::animation::LinearAnimation(
                                              plane, zelvanor::math::Vec3(0.0f, move.dy, 0.0f)));
}

zelvanor::scene::ISceneObject* GlCanvas::waterPlane() {
    zelvanor::scene::IScene* scene = engine->getScene();
    return scene ? scene->getObject(kWaterPlane) : nullptr;
}

void GlCanvas::followWalker() {
    if (!camera || !camera->walking || !engine->getWorld()) return;
    jumpState.observe(engine->getWorld()->isOnGround(kCharacter), engine->getTime());
    if (!waterFloorOn && !jumpState.isJumping()) restoreWaterFloor();
}

// The floor comes back once a jump has ended with the eye well above the water, on land or on a
// bridge, and stays away while the visitor is in the river.
void GlCanvas::restoreWaterFloor() {
    zelvanor::scene::ISceneObject* plane = waterPlane();
    if (!plane || !orvant::waterFloorMayReturn(waterPoint(plane).y, camera->getPosition().y)) {
        return;
    }
    engine->getWorld()->addBody(kWaterBody);
    waterFloorOn = true;
}
