#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "options.h"

namespace towngen {

struct GenerationReport {
    std::vector<std::string> files;  // every file written, relative to the root
    std::size_t triangles = 0;       // in the scene files and glTF documents, all editions
};

// Writes the working directory with the splash images, the shared textures folder and each
// edition's data folder under options.root. False with a message when a file cannot be written.
bool generateTown(const Options& options, GenerationReport& report, std::string& error);

// Names inside the root.
std::string splashFileName(TownEdition edition);  // "splash_valdora_XIV.jpg"
extern const char* const kTexturesFolder;         // "texturas"
extern const char* const kTerrainFile;            // scene file of the ground
extern const char* const kStructuresFile;         // scene file of houses, bridges and props
extern const char* const kObjectsFile;            // COLLADA document of the named objects
extern const char* const kFurnitureFile;          // glTF document of benches and lamps

}  // namespace towngen
