#pragma once

namespace zelvanor {

// Projection settings a pass keeps beside its camera.
struct CProjection {
    float aspect = 1.0f;
    float nearPlane = 0.1f;
    float farPlane = 100.0f;
    float fieldOfView = 45.0f;  // degrees
    float orthoLeft = -1.0f;
    float orthoRight = 1.0f;
    float orthoBottom = -1.0f;
    float orthoTop = 1.0f;
    float orthoNear = 0.1f;
    float orthoFar = 100.0f;
    bool orthographic = false;

    // Loads the projection into the driver's projection matrix, leaving the model-view matrix
    // selected.
    void apply() const;
};

// Width and height of a window or target.
struct CSize {
    int width = 100;
    int height = 100;
};

// OpenGL viewport rectangle.
struct CViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    void set(int nx, int ny, int nwidth, int nheight) {
        x = nx;
        y = ny;
        width = nwidth;
        height = nheight;
    }
    void apply() const;
};

}  // namespace zelvanor
