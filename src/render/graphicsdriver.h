#pragma once

namespace zelvanor::render {

// Loads the OpenGL entry points for the current context. False, with "GLEW init error: " and the
// reason on standard output, when that fails.
bool loadGraphicsDriver();

}  // namespace zelvanor::render
