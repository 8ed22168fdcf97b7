/*
 * Brings the engine up on a data folder and measures what start-up costs. The page cache is first
 * put in a known state, either filled with the files to be read or emptied of them; then the
 * engine is created, the files are loaded, the physics is built and the scene is compiled, in that
 * order. Wall time, CPU time, page faults and resident memory are taken as differences or
 * snapshots around these phases and stored in the caller's StartupFigures. The cold flag and cache
 * mode in that struct are inputs and must be set before the call. A raw read of the same data and
 * textures follows, outside the timed span, as a floor to compare with.
 */
#include "startup.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "camera/ccamera.h"
#include "camera/cprojection.h"
#include "engine/hashmemo.h"
#include "engine/project.h"
#include "loader/cboloader.h"
#include "loader/piececachefile.h"
#include "materials/ctexture.h"
#include "mendral/ctexturemanager.h"
#include "processclocks.h"
#include "scene/camera.h"
#include "scene/iscene.h"
#include "viewer/viewerscene.h"
#include "world/bulletworld.h"
#include "world/treecachefile.h"

namespace orvantbench {
namespace {

using Clock = std::chrono::steady_clock;

// A running total for the whole process, all threads included, so callers subtract an earlier
// reading to get the faults of one phase.
long minorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Linux gives ru_maxrss in KiB, hence the division. The value is a high-water mark that never
// falls, so a later phase can report a peak reached in an earlier one.
double peakResidentMib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A file that cannot be examined counts as 0 bytes, which lets callers sum over caches that may
// not exist.
std::uint64_t fileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// Pages still mapped by someone stay in the cache.
void dropFromCache(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0) continue;
        // Offset 0 with length 0 covers the file from start to end.
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Times plain reads of the files without any parsing. Files that cannot be opened are skipped.
// startViewer also calls it with the result ignored, just to fill the page cache.
double readRaw(const std::vector<std::string>& paths, bool cold) {
    static std::vector<char> buffer(1 << 20);
    double best = 0.0;
    for (int round = 0; round < 3; ++round) {
        // Dropped again before each round, because the round before has just brought the pages
        // back; done ahead of the clock so that it is not timed.
        if (cold) dropFromCache(paths);
        Clock::time_point start = Clock::now();
        for (const std::string& path : paths) {
            int fd = ::open(path.c_str(), O_RDONLY);
            if (fd < 0) continue;
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
        double spent = millisecondsSince(start);
        // The first round must set best, which starts at 0 and would otherwise never be beaten:
        // rounds of 12, 9 and 10 ms give 9.
        if (round == 0 || spent < best) best = spent;
    }
    return best;
}

std::vector<zelvanor::materials::CTexture*> loadedTextures() {
    zelvanor::CTextureManager& manager = zelvanor::CTextureManager::instance();
    std::vector<zelvanor::materials::CTexture*> found;
    // Ids start at 1, so the last valid one equals size(): with 3 textures the ids are 1, 2 and 3.
    for (unsigned id = 1; id <= manager.size(); ++id) {
        zelvanor::materials::CTexture* texture = manager.getById(id);
        if (texture->isLoaded()) found.push_back(texture);
    }
    return found;
}

void loadFiles(zelvanor::Engine& engine, const std::vector<std::string>& paths,
               StartupFigures& figures) {
    for (const std::string& path : paths) {
        Clock::time_point start = Clock::now();
        // A file that fails is logged by the engine and costs only its own time.
        engine.loadFile(path);
        figures.fileMs.emplace_back(path, millisecondsSince(start));
    }
}

// Derives two cache paths per data file, whether or not they exist: 10 data files give 20 paths.
std::vector<std::string> cacheFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> caches;
    for (const std::string& path : paths) {
        caches.push_back(zelvanor::world::treecache::pathFor(path));
        caches.push_back(zelvanor::piececache::pathFor(path));
    }
    return caches;
}

bool isCacheFile(const std::string& path) {
    return zelvanor::world::treecache::isCacheFile(path) || zelvanor::piececache::isCacheFile(path);
}

// The hashes remembered of the data files and their caches go too: a cold start hashes them.
void removeCaches(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) zelvanor::processHashMemo().forget(path);
    for (const std::string& cache : cacheFiles(paths)) {
        zelvanor::processHashMemo().forget(cache);
        // The result is ignored, since a cache that was never written is no error here.
        std::remove(cache.c_str());
    }
}

void noteCaches(zelvanor::Engine& engine, const std::vector<std::string>& paths,
                StartupFigures& figures) {
    auto* world = dynamic_cast<zelvanor::world::BulletWorld*>(engine.getWorld());
    // With another kind of physics world the cache figures stay at their zero defaults.
    if (!world) return;
    figures.treesRead = world->cacheFigures().treesRead;
    figures.treesBuilt = world->cacheFigures().treesBuilt;
    figures.cacheFilesWritten = world->cacheFigures().filesWritten;
    figures.pieceFilesRead = engine.pieceCacheFigures().filesRead;
    figures.pieceFilesWritten = engine.pieceCacheFigures().filesWritten;
    for (const std::string& cache : cacheFiles(paths)) figures.cacheBytes += fileSize(cache);
}

}  // namespace

std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened yields an empty list instead
    // of an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && !isCacheFile(entry.path().string())) {
            paths.push_back(std::filesystem::absolute(entry.path()).lexically_normal().string());
        }
    }
    // Directory order is unspecified; sorting makes runs load the files in the same order.
    std::sort(paths.begin(), paths.end());
    return paths;
}

zelvanor::Engine* startViewer(const std::string& dataFolder, zelvanor::Edition edition, int width,
                              int height, StartupFigures& figures) {
    const std::vector<std::string> paths = listFiles(dataFolder);
    figures.files = paths.size();
    for (const std::string& path : paths) figures.dataBytes += fileSize(path);
    // Every phase reads as the raw-read floor does: all from the page cache, or all from disk.
    if (figures.cacheMode == "cold") removeCaches(paths);
    std::vector<std::string> everything = listFiles("../texturas");
    everything.insert(everything.end(), paths.begin(), paths.end());
    const std::vector<std::string> caches = cacheFiles(paths);
    everything.insert(everything.end(), caches.begin(), caches.end());
    if (figures.cold) {
        dropFromCache(everything);
    } else {
        readRaw(everything, false);
    }

    Clock::time_point start = Clock::now();
    double cpuStart = threadCpuMs();
    long faultsStart = minorFaults();
    auto* engine = new zelvanor::Engine(edition);
    if (!engine->init(true, "")) {
        delete engine;
        return nullptr;
    }
    engine->resize(static_cast<float>(width), static_cast<float>(height));
    // Must come before the files are loaded and the walker is created, the phases whose cache use
    // is being switched off.
    if (figures.cacheMode == "off") {
        static_cast<zelvanor::world::BulletWorld*>(engine->getWorld())->setCaching(false);
        engine->setDerivedCaching(false);
    }
    zelvanor::viewer::cutWhileLoading(*engine);
    zelvanor::Project::instance().setNavigation(new zelvanor::CCamera(),
                                                new zelvanor::CProjection(), new zelvanor::CSize());
    zelvanor::CTextureManager::instance().setPath(".");

    Clock::time_point phase = Clock::now();
    long faults = minorFaults();
    loadFiles(*engine, paths, figures);
    figures.loadFaults = minorFaults() - faults;
    figures.loadRssMib = residentMib();
    figures.loadPeakMib = peakResidentMib();
    double loadMs = millisecondsSince(phase);
    figures.textureMs = zelvanor::CboLoader::totals().textureMilliseconds;
    // Textures are loaded during the same phase, so their share is taken out: 900 ms of loading
    // with 300 ms of textures leaves 600 ms.
    figures.readParseMs = loadMs - figures.textureMs;

    zelvanor::scene::Camera* main =
        zelvanor::viewer::setUpScene(*engine, zelvanor::Project::instance());
    zelvanor::scene::IScene* scene = engine->getScene();
    phase = Clock::now();
    faults = minorFaults();
    double cpu = threadCpuMs();
    zelvanor::viewer::createWalker(*engine);
    figures.physicsMs = millisecondsSince(phase);
    figures.physicsCpuMs = threadCpuMs() - cpu;
    figures.physicsFaults = minorFaults() - faults;
    figures.physicsRssMib = residentMib();
    figures.physicsPeakMib = peakResidentMib();
    // Runs after the physics figures are taken and before the phase clock restarts, so its own
    // cost lands in otherMs.
    noteCaches(*engine, paths, figures);

    phase = Clock::now();
    faults = minorFaults();
    scene->compile();
    figures.compileMs = millisecondsSince(phase);
    figures.compileFaults = minorFaults() - faults;
    figures.compileRssMib = residentMib();
    figures.compilePeakMib = peakResidentMib();
    engine->enablePhysics();
    main->walking = true;
    figures.totalMs = millisecondsSince(start);
    figures.totalCpuMs = threadCpuMs() - cpuStart;
    figures.pageFaults = minorFaults() - faultsStart;
    // The remainder: of 1000 ms in total, 600 loading, 200 physics and 100 compiling leave 100 ms
    // for engine creation, scene set-up and the bookkeeping between phases.
    figures.otherMs = figures.totalMs - loadMs - figures.physicsMs - figures.compileMs;

    std::vector<std::string> readPaths = paths;
    for (zelvanor::materials::CTexture* texture : loadedTextures()) {
        figures.textureBytes += fileSize(texture->getFileName());
        // Four bytes per pixel, widened to 64 bits before multiplying: a 1024 by 1024 texture
        // counts 4,194,304 bytes.
        figures.decodedTextureBytes +=
            static_cast<std::uint64_t>(texture->getWidth()) * texture->getHeight() * 4;
        readPaths.push_back(texture->getFileName());
        ++figures.textures;
    }
    // Covers the data files and the textures that did load, not the whole texture folder and not
    // the caches.
    figures.rawReadMs = readRaw(readPaths, figures.cold);
    return engine;
}

}  // namespace orvantbench
