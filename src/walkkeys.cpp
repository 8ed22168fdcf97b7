/*
 * Keeps one flag for each movement and turns the resulting -1, 0 or +1 values into a wheel force
 * and heading. Up and W share a flag, as do Down and S, so releasing either key clears it.
 */
#include "walkkeys.h"

#include <wx/defs.h>

#include <cmath>

namespace orvant {

namespace {

// A quarter turn a second.
constexpr double kTurnRadiansPerMs = 3.14159265358979 / 2.0 / 1000.0;
constexpr float kDriveForce = 3.0f * 100.0f;

}  // namespace

int WalkKeys::keyOf(int keyCode) {
    switch (keyCode) {
        case WXK_UP:
        case 'W':
            return kForward;
        case WXK_DOWN:
        case 'S':
            return kBack;
        case 'A':
            return kLeft;
        case 'D':
            return kRight;
        case WXK_LEFT:
            return kTurnLeft;
        case WXK_RIGHT:
            return kTurnRight;
        // Stands for no movement key; it is one past the end of the flags and must not be used as
        // an index.
        default:
            return kKeyCount;
    }
}

bool WalkKeys::press(int keyCode) {
    int key = keyOf(keyCode);
    if (key == kKeyCount) return false;
    down[key] = true;
    return true;
}

bool WalkKeys::release(int keyCode) {
    int key = keyOf(keyCode);
    if (key == kKeyCount) return false;
    down[key] = false;
    return true;
}

void WalkKeys::releaseAll() {
    for (bool& key : down) key = false;
}

float turnAngle(double elapsedMs) {
    return static_cast<float>(elapsedMs * kTurnRadiansPerMs);
}

// Walking backwards keeps the wheels along the view and drives them in reverse, as the Down key
// always has.
WalkDrive walkDrive(int forward, int sideways, float yaw) {
    if (forward == 0 && sideways == 0) return {0.0f, yaw};
    // Backwards and right gives yaw plus 45 degrees: reversing along a heading to the left moves
    // the walker back and to the right.
    if (forward < 0) {
        return {kDriveForce, yaw + std::atan2(static_cast<float>(sideways), 1.0f)};
    }
    // Right alone is atan2(-1, 0), a quarter turn towards smaller yaw; with forwards held too it
    // is half that.
    return {-kDriveForce,
            yaw + std::atan2(static_cast<float>(-sideways), static_cast<float>(forward))};
}

}  // namespace orvant
