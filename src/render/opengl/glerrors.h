#pragma once

#include <string>

namespace zelvanor::render {

// The name of an OpenGL error code ("GL_INVALID_ENUM", ...), or its number in hex.
std::string glErrorName(unsigned error);

// Sends what the driver reports (KHR_debug) to the log as it happens: errors as ERROR lines,
// other high and medium severity messages as WARN. Needs a current context; false, and nothing
// changed, when the context does not offer debug output. Debug builds turn this on at start.
bool logGLDebugMessages();
// Stops what logGLDebugMessages started.
void stopLoggingGLDebugMessages();

}  // namespace zelvanor::render
