#pragma once

namespace orvant {

// What a visitor may set and keep between runs (in the user's configuration folder).
struct ViewerSettings {
    // How fast dragging turns the view: 1 is 0.01 radians (about 0.57 degrees) per pixel.
    float mouseSensitivity = 1.0f;
    // Dragging up looks down, as with a flight stick.
    bool invertY = false;
    bool fullscreen = false;
    bool statistics = false;  // the frames/s line at the bottom of the view
    // Samples per pixel for smooth edges (0, 2, 4 or 8); -1: 4, or none on a software driver.
    int multisamples = -1;
    bool shadows = true;  // the sun casts shadows
};

}  // namespace orvant
