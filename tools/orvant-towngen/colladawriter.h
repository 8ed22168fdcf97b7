#pragma once

#include <string>
#include <vector>

#include "options.h"
#include "towngeometry.h"

namespace towngen {

// Writes the objects as a COLLADA 1.4.1 document: one geometry per object and material (the
// importer keeps one material per mesh), de-indexed vertices with tangents and binormals, Lambert
// effects whose diffuse texture lies in texturesUri (relative to the document).
bool writeCollada(const std::string& path, TownEdition edition,
                  const std::vector<NamedObject>& objects, const std::string& texturesUri);

}  // namespace towngen
