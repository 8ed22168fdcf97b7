#pragma once

namespace orvantprep {

// Makes an OpenGL context current without any display server (Mesa's surfaceless EGL platform),
// so that textures named by a scene can be created on a build server or over ssh. Also starts the
// image library. Returns false, with the reason on standard error, when no context is available;
// the tool then goes on without one.
bool startOffscreenGraphics();

}  // namespace orvantprep
