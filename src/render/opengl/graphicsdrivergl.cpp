#include <GL/glew.h>

#include <cstdio>

#include "render/graphicsdriver.h"

namespace zelvanor::render {

bool loadGraphicsDriver() {
    GLenum status = glewInit();
    if (status == GLEW_OK) return true;
    std::printf("GLEW init error: %s\n", reinterpret_cast<const char*>(glewGetErrorString(status)));
    return false;
}

}  // namespace zelvanor::render
