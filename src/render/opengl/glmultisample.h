#pragma once

#include <GL/glew.h>

namespace zelvanor {
namespace render {

// The framebuffer standing for the screen: the window's (0) unless a multisampled frame is being
// drawn. Passes that drew into their own targets return to it.
GLuint screenFramebuffer();

// A multisampled colour and depth buffer a frame is drawn into and then resolved onto the
// window's back buffer: smooth edges whatever the window's own format offers (software drivers
// announce multisampled window formats that still draw one sample per pixel).
class MultisampleFramebuffer {
public:
    static constexpr int kDefaultSamples = 4;

    // samples below 0: the default where the driver draws in hardware, none on a software one.
    explicit MultisampleFramebuffer(int samples) : samples(samples) {}
    MultisampleFramebuffer(const MultisampleFramebuffer&) = delete;
    MultisampleFramebuffer& operator=(const MultisampleFramebuffer&) = delete;

    // Makes it the screen at the window's size. False when multisampling is off or the driver
    // offers no multisampled framebuffer: the window is then drawn to directly.
    bool begin(int width, int height);
    // Copies the resolved frame onto the window and makes the window the screen again.
    void resolve();
    // Frees the buffers; needs the context they were made in to be current.
    void release();

private:
    bool allocate(int width, int height);
    GLuint attach(GLenum format, GLenum attachment, int used);

    int samples;
    int width = 0;
    int height = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    bool unavailable = false;
};

}  // namespace render
}  // namespace zelvanor
