#pragma once

namespace orvant {

// The visitor's preferences that the canvas reads.
struct ViewerSettings {
    // How fast dragging turns the view: 1 is 0.01 radians (about 0.57 degrees) per pixel.
    float mouseSensitivity = 1.0f;
    // Dragging up looks down, as with a flight stick.
    bool invertY = false;
};

}  // namespace orvant
