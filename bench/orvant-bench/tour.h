#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace orvantbench {

class GlxWindow;

struct FrameRecord {
    double wallMs = 0.0;
    double cpuMs = 0.0;  // this thread's CPU time: the engine plus the driver work done on it
    // CPU time of all the process's threads: on a software driver the rasteriser's threads too,
    // which wall time shows only on a quiet machine.
    double processCpuMs = 0.0;
    std::uint64_t objectsTested = 0;
    std::uint64_t nodesTested = 0;
    std::uint64_t objectsSubmitted = 0;
    std::uint64_t triangles = 0;
    std::uint64_t drawCalls = 0;
    std::uint64_t materialsApplied = 0;
    std::uint64_t textureBinds = 0;
    std::uint64_t occlusionQueries = 0;  // boxes tested, against the frame and the one before
    std::uint64_t allocations = 0;       // operator new calls during the frame
    // Triangles of the objects that own at least one pixel of the frame's view (object-ID image
    // of the main camera's centre eye, drawn after the frame and not timed).
    std::uint64_t visibleTriangles = 0;
    // With the image check: share of the pixels that differ from the same frame drawn without
    // occlusion culling.
    double differingShare = 0.0;
};

struct TourFigures {
    std::vector<FrameRecord> frames;
    int viewpoints = 0;
    bool underWater = false;  // a leg was drawn below the river surface
    // The frame measured against the culling ideal: what it submitted and what truly meets the
    // view (triangles not wholly outside one frustum plane).
    std::uint64_t idealFrameTriangles = 0;
    std::uint64_t idealTriangles = 0;
    bool imagesChecked = false;
};

// Draws framesPerSpot frames at every viewpoint of the edition while turning once round, then the
// same below the river surface and at the first viewpoint in stereo. Physics stays off so that
// every run draws the same frames. With checkImages each frame is also compared with the same
// frame drawn without occlusion culling, the process clock held still for both.
TourFigures runTour(zelvanor::Engine& engine, GlxWindow& window, int framesPerSpot,
                    bool checkImages);

// One frame as the viewer's canvas draws it, with the minimum frame time switched off: drawn,
// then presented.
void renderFrame(zelvanor::Engine& engine, GlxWindow& window);
void drawFrame(zelvanor::Engine& engine);
void presentFrame(GlxWindow& window);

}  // namespace orvantbench

namespace orvantbench {

struct PacingFigures {
    std::vector<double> intervalsMs;  // between consecutive buffer swaps
};

// Frames at the first viewpoint with the viewer's 15 ms minimum frame, paced as its canvas paces
// them.
PacingFigures runPaced(zelvanor::Engine& engine, GlxWindow& window, int frames);

}  // namespace orvantbench
