#pragma once

#include <string>

#include "meshbuilder.h"
#include "options.h"

namespace towngen {

// Writes the pieces as one binary glTF 2.0 document: a node and mesh per material, each
// material's texture embedded, read from texturesFolder (a folder on disk).
bool writeGlb(const std::string& path, TownEdition edition, const MeshBuilder& pieces,
              const std::string& texturesFolder);

}  // namespace towngen
