#pragma once

namespace orvant {

// The movement keys held down: Up/W and Down/S walk, Left/Right turn, A/D step sideways. Key
// repeat presses a held key again, which changes nothing.
class WalkKeys {
public:
    // Whether the key is a movement key (and so taken).
    bool press(int keyCode);
    bool release(int keyCode);
    // When the window loses the keyboard no release would come.
    void releaseAll();

    // +1 forwards, -1 backwards, 0 neither or both.
    int forward() const { return held(kForward) - held(kBack); }
    // +1 to the right, -1 to the left.
    int sideways() const { return held(kRight) - held(kLeft); }
    // +1 turning right, -1 turning left.
    int turning() const { return held(kTurnRight) - held(kTurnLeft); }
    bool isMoving() const { return forward() != 0 || sideways() != 0; }

private:
    enum Key { kForward, kBack, kLeft, kRight, kTurnLeft, kTurnRight, kKeyCount };
    static int keyOf(int keyCode);
    int held(Key key) const { return down[key] ? 1 : 0; }

    bool down[kKeyCount] = {};
};

// Radians the view turns with Left or Right held for that many milliseconds of engine time.
float turnAngle(double elapsedMs);

// The drive the walker is given: a force along a wheel heading, negative forwards, as the wheels
// take it.
struct WalkDrive {
    float force;
    float heading;
};

// Walking from the view's heading (yaw, radians; right is towards smaller yaw): forwards,
// backwards, sideways or diagonally, always at the same force.
WalkDrive walkDrive(int forward, int sideways, float yaw);

}  // namespace orvant
