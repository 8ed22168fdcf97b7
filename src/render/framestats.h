#pragma once

#include <cstdint>

namespace zelvanor {
namespace render {

// Running totals of the culling and drawing work, kept so that a benchmark or an overlay can
// read what frames cost without a profiler. The scene and the renderer only add to them; whoever
// measures resets them.
struct FrameStats {
    std::uint64_t nodesTested = 0;
    std::uint64_t objectsTested = 0;
    std::uint64_t objectsSubmitted = 0;
    std::uint64_t drawCalls = 0;
    std::uint64_t triangles = 0;
    std::uint64_t materialsApplied = 0;
    std::uint64_t textureBinds = 0;
    std::uint64_t occlusionQueries = 0;

    void reset() { *this = FrameStats(); }
};

inline FrameStats& frameStats() {
    static FrameStats stats;
    return stats;
}

}  // namespace render
}  // namespace zelvanor
