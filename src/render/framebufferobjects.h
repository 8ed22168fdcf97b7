#pragma once

namespace zelvanor::render {

// The framebuffer and depth renderbuffer of an offscreen render pass. The graphics layer that
// makes them deletes them in its subclass's destructor, so that their owner makes no graphics
// call of its own.
class FramebufferObjects {
public:
    FramebufferObjects() = default;
    FramebufferObjects(const FramebufferObjects&) = delete;
    FramebufferObjects& operator=(const FramebufferObjects&) = delete;
    virtual ~FramebufferObjects() = default;

    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
};

}  // namespace zelvanor::render
