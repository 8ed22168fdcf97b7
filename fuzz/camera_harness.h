#pragma once

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz_support.h"

namespace orvant::fuzz {

template <class Camera>
std::string readAndWriteCamera(const std::string& body) {
    std::istringstream in(body);
    zelvanor::TextReader reader(in, "fuzz.camera");
    Camera camera;
    camera.read(reader);
    // The values read are finite, so nothing derived from them may be NaN.
    for (int i = 0; i < 16; ++i) {
        if (std::isnan(camera.getFrame()[i]) || std::isnan(camera.getRotation()[i])) std::abort();
    }
    std::ostringstream out;
    camera.write(out);
    return out.str();
}

inline std::string afterFirstLine(const std::string& text) {
    return text.substr(text.find('\n') + 1);
}

// Fed a section body (its opening line is the caller's). Values written with six digits may
// move what the camera derives from them once; after that, writing and reading must be stable.
template <class Camera>
int fuzzCameraSection(const std::uint8_t* data, std::size_t size) {
    silenceLogger();
    std::string settled =
        readAndWriteCamera<Camera>(afterFirstLine(readAndWriteCamera<Camera>(asText(data, size))));
    requireSame(settled, readAndWriteCamera<Camera>(afterFirstLine(settled)), "camera section");
    return 0;
}

}  // namespace orvant::fuzz
