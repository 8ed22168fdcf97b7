#pragma once

namespace zelvanor {
class Engine;
}

namespace orvantbench {

// What making every detail level at once cost; the viewer makes them a share per frame instead.
struct DetailFigures {
    bool on = false;
    double wallMs = 0.0;
    double cpuMs = 0.0;
    double residentAfterMib = 0.0;
};

// Switches the renderer's detail levels; when on, makes all of them before the tour, timed.
DetailFigures prepareDetailLevels(zelvanor::Engine& engine, bool on);

}  // namespace orvantbench
