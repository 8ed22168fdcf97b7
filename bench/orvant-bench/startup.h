#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace orvantbench {

struct StartupFigures {
    double readParseMs = 0.0;   // data-folder files read and parsed, textures excluded
    double textureMs = 0.0;     // texture files read, decoded and handed to OpenGL
    double physicsMs = 0.0;     // physics world built and the walker added
    double physicsCpuMs = 0.0;  // the same, thread CPU time
    double compileMs = 0.0;     // vertex and index data uploaded
    double otherMs = 0.0;       // engine and render algorithm set-up, scene set-up
    double totalMs = 0.0;
    double totalCpuMs = 0.0;
    long pageFaults = 0;  // minor faults during start-up: first touches of fresh memory
    long loadFaults = 0;
    long physicsFaults = 0;
    long compileFaults = 0;
    // Resident memory after each phase, and the peak over all of them so far.
    double loadRssMib = 0.0, loadPeakMib = 0.0;
    double physicsRssMib = 0.0, physicsPeakMib = 0.0;
    double compileRssMib = 0.0,
           compilePeakMib = 0.0;     //
                                     // CPU time of the starting thread: steadier on a busy machine
    std::uint64_t dataBytes = 0;     // data-folder files read
    std::uint64_t textureBytes = 0;  // texture files read
    std::uint64_t decodedTextureBytes = 0;
    double rawReadMs = 0.0;  // the same files read with read() into one buffer, best of three
    // Set by the caller: every file is read from disk (its pages dropped from the page cache
    // first, as after a reboot), the raw read too; otherwise everything is read from the cache.
    bool cold = false;
    // Set by the caller: the physics world's tree caches beside the data files are used as they
    // are ("warm"), removed first and written again ("cold"), or neither read nor written ("off").
    std::string cacheMode = "warm";
    int treesRead = 0, treesBuilt = 0, cacheFilesWritten = 0;
    int pieceFilesRead = 0, pieceFilesWritten = 0;
    std::uint64_t cacheBytes = 0;  // the cache files beside the data after start-up
    std::size_t files = 0;
    std::vector<std::pair<std::string, double>> fileMs;  // each data file, textures included
    std::size_t textures = 0;
};

// Starts the engine on the current GL context the way the viewer's main frame does and loads the
// data folder; the scene gets the viewer's cameras, sun and walker. Null when the engine failed.
zelvanor::Engine* startViewer(const std::string& dataFolder, zelvanor::Edition edition, int width,
                              int height, StartupFigures& figures);

// Every regular file below folder, sorted, as the viewer lists them, but for the caches derived
// from them, which are no data.
std::vector<std::string> listFiles(const std::string& folder);

}  // namespace orvantbench
