#pragma once

#include <string>
#include <vector>

#include "meshbuilder.h"
#include "options.h"

namespace towngen {

// Puts the pieces into an octree scene, builds its octree and saves it as an engine scene file.
// Material textures are named texturesDir + file, as the viewer finds them from its working
// directory. Returns false when the file could not be written.
bool writeSceneFile(const std::string& path, TownEdition edition,
                    const std::vector<MeshBuilder*>& pieces, const std::string& texturesDir);

}  // namespace towngen
