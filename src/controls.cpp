/*
 * Holds the arithmetic behind the viewer's controls, apart from input events and the scene.
 * MouseLook turns drags into angles and angles into a direction. The free functions decide steps,
 * clicks and water moves from their arguments alone, while JumpState carries a jump from start
 * through repeated observe calls.
 */
#include "controls.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvant {

namespace {

constexpr float kRadiansPerPixel = 0.01f;
constexpr float kPitchLimit = 1.5f;
constexpr float kNormalWaterLevel = 4.228f;
constexpr int kClickSlack = 10;
constexpr float kWaterFloorClearance = 1.75f;
constexpr double kGroundedJumpMs = 500.0;

}  // namespace

void MouseLook::drag(int dx, int dy, const ViewerSettings& settings) {
    float perPixel = kRadiansPerPixel * settings.mouseSensitivity;
    if (settings.invertY) dy = -dy;
    yaw = yawBase - static_cast<float>(dx) * perPixel;
    // Pointer y grows downwards, so dy is negated: moving up raises the pitch unless invertY has
    // flipped it.
    float p = static_cast<float>(-dy) * perPixel + pitchBase;
    // The limit lies just short of a right angle, where cos(pitch) reaches 0 and the heading would
    // vanish from the direction.
    pitch = std::clamp(p, -kPitchLimit, kPitchLimit);
}

void MouseLook::face(float x, float y, float z) {
    const float level = std::hypot(x, z);
    if (level == 0.0f && y == 0.0f) return;
    yaw = std::atan2(x, z);
    pitch = std::clamp(std::atan2(y, level), -kPitchLimit, kPitchLimit);
    // Without new base angles the next drag would jump back to the old view.
    anchor();
}

void MouseLook::direction(float& x, float& y, float& z) const {
    x = std::sin(yaw) * std::cos(pitch);
    y = std::sin(pitch);
    z = std::cos(yaw) * std::cos(pitch);
}

float flyStep(bool shift, bool ctrl) {
    if (shift) return 0.5f;
    if (ctrl) return 5.0f;
    return 0.05f;
}

FloodMove floodMoveFor(int marker, float markerY, float waterY, int floodLevel) {
    // The way back assumes the water stands at markerY: a marker at 6.228 gives -2, which ends at
    // 4.228.
    if (floodLevel == marker) return {-(markerY - kNormalWaterLevel), 0};
    return {markerY - waterY, marker};
}

bool isClick(int anchorX, int anchorY, int x, int y) {
    return std::abs(x - anchorX) < kClickSlack && std::abs(y - anchorY) < kClickSlack;
}

bool waterFloorMayReturn(float waterY, float eyeY) {
    return waterY < eyeY - kWaterFloorClearance;
}

void JumpState::start(double nowMs) {
    jumping = true;
    airborne = false;
    startMs = nowMs;
}

void JumpState::observe(bool onGround, double nowMs) {
    if (!jumping) return;
    if (!onGround) {
        airborne = true;
    } else if (airborne || nowMs - startMs >= kGroundedJumpMs) {
        jumping = false;
    }
}

}  // namespace orvant
