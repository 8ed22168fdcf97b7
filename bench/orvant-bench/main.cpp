// Measures the viewer as a visitor meets it: start-up of a data folder, then a fixed tour.
//
//   orvant-bench [--edition xiv|xxi] [--frames N] [--data DIR] [--paced N] [--cold]
//                [--shadows on|off] [--cache warm|cold|off] WORKDIR
//
// WORKDIR is the viewer's working directory (the town generator's "bin"); the data folder is
// ../secxiv or ../secxxilite beside it, or DIR (relative to WORKDIR) as the viewer's --data
// option gives it, and textures come from ../texturas. --paced adds N frames with the viewer's
// 15 ms minimum frame and reports the intervals between them. --cold reads every file from disk
// (start-up after a reboot) instead of from the page cache. --shadows chooses whether the sun
// casts shadows during the tour (on by default, as in the viewer). --cache cold removes the
// collision tree caches beside the data files first, so that start-up builds and writes them
// again; --cache off neither reads nor writes them; by default they are used as found. Needs an
// X display (xvfb-run -a -s "-screen 0 1280x1024x24").
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "detaillevels.h"
#include "glxwindow.h"
#include "imagecheck.h"
#include "report.h"
#include "startup.h"
#include "tour.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Arguments {
    std::string workdir;
    std::string dataFolder;
    bool xxi = false;
    int frames = 24;
    int paced = 0;
    bool cold = false;
    bool shadows = true;
    bool culling = true;
    bool checkImages = false;
    bool lod = false;
    std::string cacheMode = "warm";
};

bool parse(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--edition" && i + 1 < argc) {
            std::string value = argv[++i];
            if (value != "xiv" && value != "xxi") return false;
            args.xxi = value == "xxi";
        } else if (arg == "--frames" && i + 1 < argc) {
            args.frames = std::atoi(argv[++i]);
            if (args.frames < 1) return false;
        } else if (arg == "--paced" && i + 1 < argc) {
            args.paced = std::atoi(argv[++i]);
            if (args.paced < 1) return false;
        } else if (arg == "--shadows" && i + 1 < argc) {
            std::string value = argv[++i];
            if (value != "on" && value != "off") return false;
            args.shadows = value == "on";
        } else if (arg == "--culling" && i + 1 < argc) {
            std::string value = argv[++i];
            if (value != "on" && value != "off") return false;
            args.culling = value == "on";
        } else if (arg == "--lod" && i + 1 < argc) {
            std::string value = argv[++i];
            if (value != "on" && value != "off") return false;
            args.lod = value == "on";
        } else if (arg == "--check-images") {
            args.checkImages = true;
        } else if (arg == "--cold") {
            args.cold = true;
        } else if (arg == "--cache" && i + 1 < argc) {
            args.cacheMode = argv[++i];
            if (args.cacheMode != "warm" && args.cacheMode != "cold" && args.cacheMode != "off") {
                return false;
            }
        } else if (arg == "--data" && i + 1 < argc) {
            args.dataFolder = argv[++i];
        } else if (args.workdir.empty() && arg[0] != '-') {
            args.workdir = arg;
        } else {
            return false;
        }
    }
    return !args.workdir.empty();
}

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse(argc, argv, args)) {
        std::fprintf(
            stderr,
            "usage: orvant-bench [--edition xiv|xxi] [--frames N] [--data DIR] [--paced N] "
            "[--cold] [--shadows on|off] [--culling on|off] [--lod on|off] [--check-images] "
            "[--cache warm|cold|off] WORKDIR\n");
        return 2;
    }
    if (chdir(args.workdir.c_str()) != 0) {
        std::perror(args.workdir.c_str());
        return 1;
    }
    orvantbench::GlxWindow window;
    if (!window.open(kWidth, kHeight)) return 1;

    orvantbench::RunInfo run;
    run.edition = args.xxi ? "xxi" : "xiv";
    run.dataFolder = args.xxi ? "../secxxilite" : "../secxiv";
    if (!args.dataFolder.empty()) run.dataFolder = args.dataFolder;
    run.width = kWidth;
    run.height = kHeight;
    run.shadows = args.shadows;
    orvantbench::StartupFigures startup;
    startup.cold = args.cold;
    startup.cacheMode = args.cacheMode;
    zelvanor::Engine* engine = orvantbench::startViewer(
        run.dataFolder, args.xxi ? zelvanor::Edition::XXILite : zelvanor::Edition::XIV, kWidth,
        kHeight, startup);
    if (!engine) {
        std::fprintf(stderr, "orvant-bench: the engine did not start\n");
        return 1;
    }
    engine->setShadows(args.shadows);
    orvantbench::setOcclusionCulling(args.culling);
    run.culling = args.culling;
    run.detail = orvantbench::prepareDetailLevels(*engine, args.lod);
    orvantbench::TourFigures tour =
        orvantbench::runTour(*engine, window, args.frames, args.checkImages);
    orvantbench::PacingFigures pacing;
    if (args.paced > 0) pacing = orvantbench::runPaced(*engine, window, args.paced);
    run.peakResidentKb = peakResidentKb();
    orvantbench::printReport(run, startup, tour, pacing);
    return 0;
}
