#pragma once

#include "viewersettings.h"

namespace orvant {

// Heading and pitch of the viewer's mouse look, in radians.
struct MouseLook {
    float yawBase = 0.0f;
    float yaw = 3.1415f;
    float pitchBase = 0.0f;
    float pitch = 0.0f;

    // A left-button press starts a drag from the current angles.
    void anchor() {
        yawBase = yaw;
        pitchBase = pitch;
    }
    // Pointer moved by (dx, dy) pixels since the press, y growing downwards.
    void drag(int dx, int dy, const ViewerSettings& settings = ViewerSettings());
    // Takes the angles of a view direction, as after a jump to a map spot.
    void face(float x, float y, float z);
    // The unit view direction for the current angles.
    void direction(float& x, float& y, float& z) const;
};

// World units a fly-mode key press moves the camera: Shift wins over Ctrl.
float flyStep(bool shift, bool ctrl);

// Where the river goes when flood marker n (1 or 2) is clicked.
struct FloodMove {
    float dy;
    int level;
};

// The water at waterY goes to the marker's height, or back to the normal level when the marker's
// level is the one it is already at.
FloodMove floodMoveFor(int marker, float markerY, float waterY, int floodLevel);

// A press and release closer than 10 pixels on both axes is a click rather than a drag.
bool isClick(int anchorX, int anchorY, int x, int y);

// The water floor goes back into the world once the eye is well above the water.
bool waterFloorMayReturn(float waterY, float eyeY);

// A jump lasts from Space until the walker has left the ground and stood on it again; one that
// never leaves the ground (under a low ceiling) ends after half a second.
class JumpState {
public:
    void start(double nowMs);
    // Told every frame whether the walker stands on something.
    void observe(bool onGround, double nowMs);
    bool isJumping() const { return jumping; }

private:
    bool jumping = false;
    bool airborne = false;
    double startMs = 0.0;
};

}  // namespace orvant
