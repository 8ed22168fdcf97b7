/*
 * Loads the OpenGL entry points through GLEW and reports whether that worked; glewInit needs a
 * current context, so one must exist before the call.
 */
#include <GL/glew.h>

#include <cstdio>

#include "render/graphicsdriver.h"
#include "render/opengl/glerrors.h"

namespace zelvanor::render {

bool loadGraphicsDriver() {
    GLenum status = glewInit();
    if (status != GLEW_OK) {
        std::printf("GLEW init error: %s\n",
                    reinterpret_cast<const char*>(glewGetErrorString(status)));
        return false;
    }
#ifndef NDEBUG
    logGLDebugMessages();
#endif
    return true;
}

}  // namespace zelvanor::render
