#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/logger.h"
#include "engine/textreader.h"

namespace orvant::fuzz {

// A folder that does not exist: file names read from fuzzed input resolve under it, so no reader
// ever opens a real file (an image found by chance would need an OpenGL context to upload).
constexpr const char* kNowhere = "/nonexistent-orvant-fuzz";

// Readers log every fault they meet and a fuzzer feeds them millions; nothing is written.
inline void silenceLogger() {
    static const bool silenced = [] {
        zelvanor::Logger::instance().clearOutputs();
        return true;
    }();
    (void)silenced;
}

inline std::string asText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Stops the run with the two texts when a property that must hold does not.
inline void requireSame(const std::string& first, const std::string& second, const char* what) {
    if (first == second) return;
    // Written whole: the texts may hold NUL bytes.
    std::fprintf(stderr, "%s changed on a second round trip:\n--- first\n", what);
    std::fwrite(first.data(), 1, first.size(), stderr);
    std::fprintf(stderr, "\n--- second\n");
    std::fwrite(second.data(), 1, second.size(), stderr);
    std::fprintf(stderr, "\n");
    std::abort();
}

}  // namespace orvant::fuzz
