/*
 * Starts the image library and then tries to make an OpenGL context current through EGL, with no
 * window or surface. Each EGL step needs the one before it, and a failure at any of them ends the
 * attempt with false. GLEW comes last because it loads its entry points through the current
 * context.
 */
#include "offscreencontext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glew.h>
#include <IL/il.h>

#include <cstdio>

namespace orvantprep {
namespace {

EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

bool makeContextCurrent() {
    EGLDisplay display = surfacelessDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return false;
    // Must precede eglCreateContext, which would otherwise make an OpenGL ES context, the EGL
    // default.
    if (!eglBindAPI(EGL_OPENGL_API)) return false;
    const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    // The context gets neither a config nor a surface, so it has no default framebuffer to draw
    // into.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return false;
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

}  // namespace

bool startOffscreenGraphics() {
    ilInit();
    if (!makeContextCurrent()) {
        std::fprintf(stderr,
                     "orvant-prep: no offscreen OpenGL context; textures get no OpenGL objects\n");
        return false;
    }
    // GLEW looks for a GLX display it does not need here; the entry points are loaded anyway.
    glewInit();
    return true;
}

}  // namespace orvantprep
