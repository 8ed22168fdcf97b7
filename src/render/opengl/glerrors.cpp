/*
 * Names OpenGL error codes and routes the driver's debug messages into the log. Once
 * logGLDebugMessages has registered the callback, the driver calls logDebugMessage by itself until
 * stopLoggingGLDebugMessages removes it. Both need GLEW initialised and a current context.
 */
#include "render/opengl/glerrors.h"

#include <GL/glew.h>

#include <cstdio>

#include "engine/logger.h"

namespace zelvanor::render {
namespace {

void GLAPIENTRY logDebugMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei,
                                const GLchar* message, const void*) {
    // The type is tested before the severity, so an error of low severity is still logged; other
    // low severity messages and notifications are dropped.
    if (type == GL_DEBUG_TYPE_ERROR) {
        ZV_LOG(LOG_ERROR, "OpenGL: %s", message);
    } else if (severity == GL_DEBUG_SEVERITY_HIGH || severity == GL_DEBUG_SEVERITY_MEDIUM) {
        ZV_LOG(LOG_WARN, "OpenGL: %s", message);
    }
}

}  // namespace

std::string glErrorName(unsigned error) {
    switch (error) {
        case GL_NO_ERROR:
            return "GL_NO_ERROR";
        case GL_INVALID_ENUM:
            return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE:
            return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION:
            return "GL_INVALID_OPERATION";
        case GL_STACK_OVERFLOW:
            return "GL_STACK_OVERFLOW";
        case GL_STACK_UNDERFLOW:
            return "GL_STACK_UNDERFLOW";
        case GL_OUT_OF_MEMORY:
            return "GL_OUT_OF_MEMORY";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "GL_INVALID_FRAMEBUFFER_OPERATION";
        default:
            break;
    }
    // At least four digits, so 0x12 gives "0x0012"; a 32-bit code needs at most 11 characters with
    // the terminator.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", error);
    return hex;
}

bool logGLDebugMessages() {
    if (!GLEW_KHR_debug || !glDebugMessageCallback) return false;
    // Synchronous, so that a message is logged inside the call that caused it.
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(logDebugMessage, nullptr);
    return true;
}

void stopLoggingGLDebugMessages() {
    // The same test as at the start, so the call does nothing where logging could not have begun.
    if (!GLEW_KHR_debug || !glDebugMessageCallback) return;
    glDebugMessageCallback(nullptr, nullptr);
    glDisable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDisable(GL_DEBUG_OUTPUT);
}

}  // namespace zelvanor::render
