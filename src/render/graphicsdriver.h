#pragma once

namespace zelvanor::render {

// Loads the OpenGL entry points for the current context. False, with "GLEW init error: " and the
// reason on standard output, when that fails.
bool loadGraphicsDriver();

// Hands the OpenGL devices to the engine's lower layers (materials, textures, shaders, vertex
// data, 3DS models, camera matrices), which otherwise talk to devices that do nothing. Needs no
// context.
void installGraphicsDevices();

}  // namespace zelvanor::render
