#include <wx/msgdlg.h>

#include <vector>

#include "animation/linearanimation.h"
#include "engine/engine.h"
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
constexpr float kDriveForce = 3.0f * 100.0f;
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

bool isArrow(int keyCode) {
    return keyCode == WXK_UP || keyCode == WXK_DOWN;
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
    if (isArrow(keyCode)) {
        if (camera->walking) {
            walkKey(keyCode);
        } else {
            flyKey(keyCode, event);
        }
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
    } else if (keyCode == WXK_F11) {
        toggleFullScreen();
    } else if (keyCode == WXK_F12) {
        screenshotRequested = true;
    }
}

void GlCanvas::walkKey(int keyCode) {
    float force = keyCode == WXK_UP ? -kDriveForce : kDriveForce;
    engine->getWorld()->setControls(kCharacter, force, 0.0f, look.yaw);
}

void GlCanvas::flyKey(int keyCode, const wxKeyEvent& event) {
    float step = orvant::flyStep(event.ShiftDown(), event.ControlDown());
    if (keyCode == WXK_DOWN) step = -step;
    zelvanor::math::Vec3 move = camera->getDirection();
    camera->getPosition().add(move.scale(step));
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
    if (!camera || !engine || !camera->walking || !isArrow(event.GetKeyCode())) return;
    engine->getWorld()->setControls(kCharacter, 0.0f, kReleaseBrake, 0.0f);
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
