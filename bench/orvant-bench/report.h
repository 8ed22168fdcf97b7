/*
 * Gathers the run's settings and peak memory, which printReport shows beside the figures measured
 * by the other modules.
 */
#pragma once

#include <string>

#include "detaillevels.h"
#include "startup.h"
#include "tour.h"

namespace orvantbench {

struct RunInfo {
    std::string dataFolder;
    std::string edition;
    int width = 0;
    int height = 0;
    bool shadows = true;
    bool culling = true;
    DetailFigures detail;
    // In KiB, as getrusage reports it on Linux.
    long peakResidentKb = 0;
};

void printReport(const RunInfo& run, const StartupFigures& startup, const TourFigures& tour,
                 const PacingFigures& pacing);

}  // namespace orvantbench
