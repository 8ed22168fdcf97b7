/*
 * Recognises a CPU rasteriser by looking for known names in the driver's renderer string.
 */
#include "render/opengl/glsoftwaredriver.h"

#include <GL/glew.h>

#include <cstring>
#include <initializer_list>

namespace zelvanor {
namespace render {

bool isSoftwareRasteriser() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null string, as when no context is current, counts as not software.
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

}  // namespace render
}  // namespace zelvanor
