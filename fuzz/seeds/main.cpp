/*
 * Holds the program that fills a seed corpus folder, and the two writeSeed functions that put one
 * file in it. Exit status 2 means wrong arguments, 1 a seed that could not be written.
 */
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/logger.h"
#include "seedfiles.h"

namespace orvant::fuzz {

void writeSeed(const std::string& folder, const std::string& format, const std::string& name,
               const Bytes& bytes) {
    std::string directory = folder + "/" + format;
    // mkdir makes one level at a time, so the outer folder comes first. The results are ignored
    // because a folder may already exist; one that is really missing shows when the stream is
    // tested.
    mkdir(folder.c_str(), 0755);
    mkdir(directory.c_str(), 0755);
    std::ofstream out(directory + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so one test covers both.
    if (!out) {
        std::fprintf(stderr, "cannot write seed %s/%s\n", directory.c_str(), name.c_str());
        std::exit(1);
    }
}

// Stores the characters as they are, with no terminating zero.
void writeSeed(const std::string& folder, const std::string& format, const std::string& name,
               const std::string& text) {
    writeSeed(folder, format, name, Bytes(text.begin(), text.end()));
}

}  // namespace orvant::fuzz

// Writes the seed corpus of every harness: small valid files made by the engine's own writers
// (by hand for the formats the engine only reads).
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    zelvanor::Logger::instance().clearOutputs();
    std::string folder = argv[1];
    orvant::fuzz::write3dsSeeds(folder);
    orvant::fuzz::writeImageHeaderSeeds(folder);
    orvant::fuzz::writeMaterialSeeds(folder);
    orvant::fuzz::writeCameraSeeds(folder);
    orvant::fuzz::writeSceneSeeds(folder);
    orvant::fuzz::writeProjectSeeds(folder);
    orvant::fuzz::writeGltfSeeds(folder);
    orvant::fuzz::writeTreeCacheSeeds(folder);
    orvant::fuzz::writePieceCacheSeeds(folder);
    orvant::fuzz::writeHashMemoSeeds(folder);
    return 0;
}
